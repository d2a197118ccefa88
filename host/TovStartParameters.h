#pragma once

#include "TovHostApi.h"
#include "TovWstring.h"

// The credential lookups of the host's start parameters.
class TOV_HOST_API TovCommonStartParameters {
public:
    // True when credentials are held for the three keys; they are then written to user and password.
    virtual bool getResourceUserIdAndPassword(const TovWstring& resourceKey, const TovWstring& databaseName,
                                              const TovWstring& identity, TovWstring& user,
                                              TovWstring& password) = 0;
    // Writes the default database credentials for databaseName to user and password.
    virtual void getDefaultDBUserAndPassword(const TovWstring& databaseName, TovWstring& user, TovWstring& password,
                                             bool flag) = 0;

    virtual ~TovCommonStartParameters() = default;

protected:
    TovCommonStartParameters() = default;
    TovCommonStartParameters(const TovCommonStartParameters&) = default;
    TovCommonStartParameters& operator=(const TovCommonStartParameters&) = default;
};

class TOV_HOST_API TovStartParameters : public TovCommonStartParameters {
public:
    // The host process's start-parameters object.
    static TovStartParameters* startParameters();
};
