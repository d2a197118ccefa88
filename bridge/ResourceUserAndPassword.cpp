// getResourceUserAndPassword: the user and password that the host holds for a database resource,
// or its default database credentials.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include "Credentials.h"
#include "HostBoundary.h"
#include "Marshalling.h"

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
    dravel::lookUpCredentials(resource, database, ident, user, password);

    const jobjectArray result = dravel::newStringArray(env, 2);
    if (result == nullptr) {
        return nullptr;
    }
    // Not cleared here: an element that can't be made reaches the caller as its exception. It comes back
    // null with the exception pending, so only then is there an exception to check; while it is pending
    // JNI allows no other call, and the remaining element is skipped. One that comes back null with nothing
    // pending (a host string too long for Java, already described) leaves no credentials to return.
    // Storing a String in a String[] within its length raises nothing.
    const TovWstring* const elements[] = {&user, &password};
    for (jsize index = 0; index < 2; ++index) {
        const jstring element = dravel::newJavaString(env, *elements[index]);
        if (element == nullptr) {
            return env->ExceptionCheck() == JNI_TRUE ? result : nullptr;
        }
        env->SetObjectArrayElement(result, index, element);
    }
    return result;
}

}  // namespace

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_getResourceUserAndPassword(
    JNIEnv* env, jclass /*receiver*/, jstring resourceKey, jstring databaseName, jstring identity) {
    return dravel::atHostBoundary(env,
                                  [&] { return resourceUserAndPassword(env, resourceKey, databaseName, identity); });
}
