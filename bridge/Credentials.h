#pragma once

#include "HostText.h"
#include "TovStartParameters.h"
#include "TovWstring.h"

namespace dravel {

// The identity that asks for the default credentials without a resource lookup.
inline constexpr auto kDefaultIdentity = hostText(u"default_User@default_Server");

// Asks the host for a resource's credentials, or for the database's default ones: when the identity is the
// default marker or empty, or when the host holds none for the resource. True when they were held for the
// resource. The host check asks the same way.
inline bool lookUpCredentials(const TovWstring& resource, const TovWstring& database, const TovWstring& identity,
                              TovWstring& user, TovWstring& password) {
    const bool asksForDefault = identity.equals(kDefaultIdentity.data()) || identity.length() == 0;
    const bool found = !asksForDefault && TovStartParameters::startParameters()->getResourceUserIdAndPassword(
                                              resource, database, identity, user, password);
    if (!found) {
        TovStartParameters::startParameters()->getDefaultDBUserAndPassword(database, user, password, true);
    }
    return found;
}

}  // namespace dravel
