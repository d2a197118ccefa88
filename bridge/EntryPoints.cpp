// Every native's entry point, made from its line of Natives.def under the name the JVM binds it by; each the
// same body (EntryPoint.h) around its host lookup (HostLookups.h). The JNI header that the build makes from
// JDBCParameters.java declares each: a line that Java declares otherwise does not compile here.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include "EntryPoint.h"
#include "HostLookups.h"
#include "JniExport.h"
#include "Natives.h"

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a parameter list is the preprocessor's to write
#define DRAVEL_KEY_PARAMETER(WORD) jstring key##WORD
#define DRAVEL_KEY_ARGUMENT(WORD) key##WORD
#define DRAVEL_NATIVE(NAME, KEYS, ...)                                                                        \
    JNIEXPORT dravel::natives::NAME::Shape::Result JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_##NAME( \
        JNIEnv* env, jclass /*receiver*/, DRAVEL_EACH(DRAVEL_KEY_PARAMETER, KEYS)) {                          \
        return dravel::answer<dravel::natives::NAME>(env, &dravel::host::NAME,                                \
                                                     {DRAVEL_EACH(DRAVEL_KEY_ARGUMENT, KEYS)});               \
    }
#include "Natives.def"
#undef DRAVEL_NATIVE
#undef DRAVEL_KEY_ARGUMENT
#undef DRAVEL_KEY_PARAMETER
// NOLINTEND(cppcoreguidelines-macro-usage)
