/*
 * Gives user and password lookups through one static accessor, whose result is called through the
 * base's virtual methods.
 */
#pragma once

#include "OtherHostApi.h"
#include "TovWstring.h"

class OTHERHOST_API TovCommonStartParameters {
public:
    virtual ~TovCommonStartParameters();
    virtual const char* origin() const = 0;
    virtual void getDefaultDBUserAndPassword(const TovWstring& databaseName, TovWstring& user, TovWstring& password,
                                             bool flag) = 0;
    virtual bool getResourceUserIdAndPassword(const TovWstring& resourceKey, const TovWstring& databaseName,
                                              const TovWstring& identity, TovWstring& user,
                                              TovWstring& password) = 0;
};

/* Overrides none of the base's pure virtuals, so it is abstract too: startParameters() can only
   point to a further derived object. */
class OTHERHOST_API TovStartParameters : public TovCommonStartParameters {
public:
    static TovStartParameters* startParameters();
};
