#pragma once

// The host check's side of every shape of answer (ShapeCheck.h says what each holds), one file a shape.
#include "shapes/CredentialsCheck.h"
#include "shapes/ListCheck.h"
