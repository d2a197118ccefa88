#pragma once

// The preprocessor's reading of a list of words, (A, B, C), of Natives.def or of the stand-in's Operations.def:
// 1 to 9 words (the most a native takes, which configure holds a line to: cmake/DravelNatives.cmake): how many,
// each through a macro, or all as one text. Macros only: a list of words becomes a parameter list here, which only
// the preprocessor can write.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define DRAVEL_EXPAND(...) __VA_ARGS__
#define DRAVEL_CALL(MACRO, ARGUMENTS) MACRO ARGUMENTS
#define DRAVEL_CONCAT(FIRST, SECOND) DRAVEL_CONCAT_(FIRST, SECOND)
#define DRAVEL_CONCAT_(FIRST, SECOND) FIRST##SECOND

// How many words the list holds.
#define DRAVEL_COUNT(LIST) DRAVEL_CALL(DRAVEL_COUNT_, (DRAVEL_EXPAND LIST, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0))
#define DRAVEL_COUNT_(W1, W2, W3, W4, W5, W6, W7, W8, W9, COUNT, ...) COUNT

// MACRO(WORD) for each word, separated by commas.
#define DRAVEL_EACH(MACRO, LIST) DRAVEL_CALL(DRAVEL_CONCAT(DRAVEL_EACH_, DRAVEL_COUNT(LIST)), (MACRO, DRAVEL_EXPAND LIST))
#define DRAVEL_EACH_1(M, W) M(W)
#define DRAVEL_EACH_2(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_1(M, __VA_ARGS__))
#define DRAVEL_EACH_3(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_2(M, __VA_ARGS__))
#define DRAVEL_EACH_4(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_3(M, __VA_ARGS__))
#define DRAVEL_EACH_5(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_4(M, __VA_ARGS__))
#define DRAVEL_EACH_6(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_5(M, __VA_ARGS__))
#define DRAVEL_EACH_7(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_6(M, __VA_ARGS__))
#define DRAVEL_EACH_8(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_7(M, __VA_ARGS__))
#define DRAVEL_EACH_9(M, W, ...) M(W), DRAVEL_EXPAND(DRAVEL_EACH_8(M, __VA_ARGS__))

// The words as one text, separated by one space: (A, B) is "A B".
#define DRAVEL_SPACED(LIST) DRAVEL_CALL(DRAVEL_CONCAT(DRAVEL_SPACED_, DRAVEL_COUNT(LIST)), (DRAVEL_EXPAND LIST))
#define DRAVEL_SPACED_1(W) #W
#define DRAVEL_SPACED_2(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_1(__VA_ARGS__))
#define DRAVEL_SPACED_3(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_2(__VA_ARGS__))
#define DRAVEL_SPACED_4(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_3(__VA_ARGS__))
#define DRAVEL_SPACED_5(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_4(__VA_ARGS__))
#define DRAVEL_SPACED_6(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_5(__VA_ARGS__))
#define DRAVEL_SPACED_7(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_6(__VA_ARGS__))
#define DRAVEL_SPACED_8(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_7(__VA_ARGS__))
#define DRAVEL_SPACED_9(W, ...) #W " " DRAVEL_EXPAND(DRAVEL_SPACED_8(__VA_ARGS__))
// NOLINTEND(cppcoreguidelines-macro-usage)
