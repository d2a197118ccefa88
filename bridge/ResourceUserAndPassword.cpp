// getResourceUserAndPassword: the user and password that the host holds for a database resource,
// or its default database credentials.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include "Credentials.h"
#include "HostBoundary.h"
#include "HostLookups.h"
#include "JavaStrings.h"
#include "JniExport.h"
#include "Natives.h"

namespace {

jobjectArray resourceUserAndPassword(JNIEnv* env, jstring resourceKey, jstring databaseName, jstring identity) {
    TovWstring database;
    TovWstring ident;
    TovWstring resource;
    if (!dravel::toWstring(env, databaseName, database) || !dravel::toWstring(env, identity, ident) ||
        !dravel::toWstring(env, resourceKey, resource)) {
        return nullptr;  // an argument that can't be read must not be taken for an empty one
    }

    TovWstring user;
    TovWstring password;
    dravel::host::getResourceUserAndPassword(resource, database, ident, user, password);
    return dravel::credentialsArray(env, user, password);
}

}  // namespace

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_getResourceUserAndPassword(
    JNIEnv* env, jclass /*receiver*/, jstring resourceKey, jstring databaseName, jstring identity) {
    return dravel::atHostBoundary<dravel::natives::getResourceUserAndPassword::Shape>(
        env, [&] { return resourceUserAndPassword(env, resourceKey, databaseName, identity); });
}
