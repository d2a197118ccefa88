#pragma once

// What each native asks of the host, written once: the bridge's entry point calls it, and so do the host
// check's probes and the configure-time link check of the host (cmake/HostLinkCheck.cpp). One function a native,
// named as the native, in dravel::host, of the form of its shape: the native's keys, then a reference to each of
// its shape's HostForm (shapes/), and true when the host holds an answer for the keys:
//   Credentials  TovWstring& user, TovWstring& password; false when they are the database's defaults
//   List         std::list<TovWstring>& values; false when the host holds no list
#include <list>

#include "HostText.h"
#include "TovConfigurableServices.h"
#include "TovStartParameters.h"
#include "TovThreadManager.h"
#include "TovWstring.h"

namespace dravel {

// The identity that asks for the default credentials without a resource lookup.
inline constexpr auto kDefaultIdentity = hostText(u"default_User@default_Server");

}  // namespace dravel

namespace dravel::host {

// A resource's credentials, or the database's default ones: when the identity is the default marker or
// empty, or when the host holds none for the resource.
inline bool getResourceUserAndPassword(const TovWstring& resource, const TovWstring& database,
                                       const TovWstring& identity, TovWstring& user, TovWstring& password) {
    const bool asksForDefault = identity.equals(kDefaultIdentity.data()) || identity.length() == 0;
    const bool found = !asksForDefault && TovStartParameters::startParameters()->getResourceUserIdAndPassword(
                                              resource, database, identity, user, password);
    if (!found) {
        TovStartParameters::startParameters()->getDefaultDBUserAndPassword(database, user, password, true);
    }
    return found;
}

// The list of strings that the host's configurable services hold under three keys.
inline bool getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2, const TovWstring& key3,
                                         std::list<TovWstring>& values) {
    return TovConfigurableServices::getNamedExternalResourceData(key1, key2, key3, values,
                                                                 TovThreadManager::threadContext(true));
}

}  // namespace dravel::host
