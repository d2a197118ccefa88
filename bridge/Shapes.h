#pragma once

// Every shape of answer that a native of Natives.def may name, as the bridge takes it: one struct a shape, in
// its own file of shapes/, holding what the shape decides for the bridge (the host check's words, verdicts and
// comparisons of a shape are its own: hostcheck/shapes/):
//   Result, failure         the entry point's JNI result type, and what it answers when it fails
//   leavesElementFailure    whether an answer may come with an element's exception left pending for the caller
//                           (the fuzz target and the JNI-failure sweep hold it to that)
//   HostForm<Text>          the host lookup's values after its keys (HostLookups.h), a std::tuple
//   answersWhenNotHeld      whether those values are an answer when the lookup returns false
//   elementsFor(held)       how many elements its answer has when the host holds that many values
//   answer(env, ask)        the answer: makes the host's values empty, asks the host into them (ask(values...),
//                           the lookup's result), and makes the Java answer of them
#include "shapes/Credentials.h"
#include "shapes/List.h"
