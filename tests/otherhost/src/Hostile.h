#pragma once

#include <string>

// The hostile variant (OTHERHOST_HOSTILE) of the second host: what a host may do to the process it is loaded
// into, for the host check to survive and report. Its lookups act by key, the resource key of
// getResourceUserIdAndPassword and key1 of getNamedExternalResourceData:
//   crash      writes through a null pointer (SIGSEGV)
//   exit0      exit(0)           _exit0  _exit(0)        exit3  exit(3)
//   abort      abort()           term    raise(SIGTERM), then sleeps should the signal be handled
//   hang       sleeps for ever   term-parent  sends SIGTERM to its parent process, then sleeps for ever
//   racy       answers as for "orders" or "JDBCProviders" while no other call of it is under way, and as drift
//              changes its answer when another is: a host whose answers go wrong only when called at once
//   flood      writes to stdout without end
//   print      writes a forged "host check: passed" summary and an "ok" line to stdout, a password and
//              ESC[2J to stderr and to /dev/tty (when it opens), then answers as for "orders" (resources) or "JDBCProviders" (named)
//   escape     answers with a user (resources) or a list's one value (named) that holds a newline, a
//              forged summary, ESC[2J, a backspace, U+009B (CSI) and U+202E (a bidirectional override); the
//              password is the one held for "orders"
//   swapped    answers as for "orders" (resources, with its password as the user too) or "JDBCProviders"
//   leak       answers as for "orders" or "JDBCProviders", and leaks 64 KiB on every call
//   throw-int  throws an int     throw-own  throws an object of a class of its own
//   throw-later  answers as for "orders" or "JDBCProviders" on its first call, and throws as throw-own after:
//              the check's own call of the host passes, the bridge's fails, and the bridge describes why
//   fork       starts a process in a session of its own that sleeps for ever, then answers as for "orders" or
//              "JDBCProviders"
//   pending-secret  answers as for "orders" or "JDBCProviders", and from its second call on leaves a Java
//              RuntimeException pending whose message holds the password held for "orders"
//   wide-secret  prints that password as UTF-16, little-endian then big-endian, to stdout; answers as "print"
//   newline-secret  answers as for "orders" with the password "s3cret-first\ns3cret-second" (or as for
//              "JDBCProviders"), and prints that password to stdout
//   blank-lines  prints 65,536 empty lines to stdout; answers as "print"
//   cut-secret  prints 65,531 bytes, then that password, to stdout: the first 64 KiB end inside it; answers
//              as "print"
//   huge-record  on its first call writes a record of the JVM's words that claims 1.5 GiB, and is that long, to
//              the supervisor's record pipe (found in /proc/self/fd); answers as "print"
//   drift      answers as for "orders" or "JDBCProviders" for its first 4 calls (a single check of a resource
//              and a list asks 4 times), then with the password or the
//              list's value changed in a unit: an answer that changes only once the host is called often
// Any other key is looked up as the sound host does. Asked with the database ORDERSDB and the identity node1
// for resources, and with ORDERSDB and connectionUrl (key2, key3) for named data.
// The environment variable OTHERHOST_STRING_FAULT, read when the host makes a string, faults every string:
//   throw-int, throw-own   TovWstring::assign throws that
//   complain               java_lang_String::createString makes a JNI call that -Xcheck:jni reports, and
//                          still answers the right string
namespace otherhost::hostile {

// How a lookup answers after its key's act.
enum class Answer { asKeyed, asSound, escaped, drifted, swapped, newlinePassword };

// Does what the key does to the process; returns only for the keys that answer.
Answer act(const std::u16string& key);

// The text the escape key answers with.
const std::u16string& escapeText();

// The password the newline-secret key answers with.
const std::u16string& newlinePassword();

// Throws as OTHERHOST_STRING_FAULT says, if it names a throw.
void stringFault();

// Whether OTHERHOST_STRING_FAULT asks createString to make the JNI checker complain.
bool stringComplains();

}  // namespace otherhost::hostile
