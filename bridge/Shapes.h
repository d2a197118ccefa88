#pragma once

// Every shape of answer that a native of Natives.def may name: one struct a shape, in its own file of shapes/
// (shapes/Shape.h says what each holds).
#include "shapes/Credentials.h"
#include "shapes/List.h"
