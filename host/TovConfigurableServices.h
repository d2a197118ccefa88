#pragma once

#include <list>

#include "TovHostApi.h"
#include "TovThreadManager.h"
#include "TovWstring.h"

class TOV_HOST_API TovConfigurableServices {
public:
    // True when data is held under the three keys; its strings are then appended to values, in order.
    static bool getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2, const TovWstring& key3,
                                             std::list<TovWstring>& values, TovThreadContext* context);
};
