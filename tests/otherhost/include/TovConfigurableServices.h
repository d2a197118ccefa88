/*
 * Looks up strings by three keys, handing them back through the caller's list beside a bool
 * result.
 */
#pragma once

#include <list>

#include "OtherHostApi.h"
#include "TovThreadManager.h"
#include "TovWstring.h"

class OTHERHOST_API TovConfigurableServices {
public:
    static bool getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2, const TovWstring& key3,
                                             std::list<TovWstring>& values, TovThreadContext* context);
};
