#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "Operation.h"
#include "Store.h"
#include "TovWstring.h"

// What each host operation was last given on the calling thread, so that tests can see what the bridge
// asks: keys as they arrived, a flag as "true" or "false", a thread context as "own" (the calling thread's),
// "other" or "none". createString is not recorded: its units are the answers, passwords among them.
namespace standin {

using UnitsView = std::basic_string_view<TovWchar>;

inline UnitsView viewOf(const TovWstring& text) { return {text.c_str(), text.length()}; }
UnitsView flagText(bool flag);
// "own" for the calling thread's context, "none" for null, "other" for any other.
UnitsView contextText(bool own, bool none);

void recordArguments(Operation operation, std::initializer_list<UnitsView> arguments);
// Empty when the operation was not called on this thread since its last resetArguments().
std::vector<Units> lastArguments(Operation operation);
// Forgets this thread's records.
void resetArguments();

}  // namespace standin
