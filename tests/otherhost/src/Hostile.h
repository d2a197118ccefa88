#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

// The hostile variant (OTHERHOST_HOSTILE) of the second host: what a host may do to the process it is loaded
// into, for the host check to survive and report. Each of its lookups acts by its first key (the suite's
// covers-NAME case of each native of the table asks it so):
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
//   Each of these answers so too, and keeps something from every call:
//   leak300    300 bytes of the heap
//   touch      64 KiB more of a region it reserved once, made resident
//   map        a shared mapping of 64 KiB
//   reserve    a private mapping of 64 KiB, never touched (the kernel merges it with its neighbours)
//   descriptor an open file descriptor
//   thread     a thread, which sleeps for ever
//   global-ref a JNI global reference to a new byte[] of 64 KiB (the JVM found by JNI_GetCreatedJavaVMs)
//   sigsegv    installs its own SIGSEGV handler, which hands the signal on to the one it replaced, then
//              answers as for "orders" or "JDBCProviders"
//   sigsegv-raw      the same, by the system call itself, as a runtime of its own would (libjsig.so sees nothing)
//   sigsegv-briefly  on its first call, the same for a second, then puts back the handler it replaced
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
// and, in HostileReach.cpp, keys that reach past the process, each answering as for "orders" or
// "JDBCProviders" once it returns:
//   helper-ended   starts a process that ends at once, not waited for
//   helpers        on its first call, starts 250 processes that end at once and one daemon
//   left-in-tmp    leaves a file holding the password for "orders" in TMPDIR
//   deep           on its first call, leaves a tree of folders deeper than PATH_MAX in its working folder
//   unworking-crash  removes its working folder, then writes through a null pointer
//   unfoldered-crash removes the folder above its working folder and all in it, then crashes so
//   unwritable-crash makes its working folder and the crash folder beside it unwritable, then crashes so
//   crash-unhandled  gives SIGSEGV its default action (the JVM's handler gone), then crashes so
//   stop-parent, tstp-parent, kill-parent  sends SIGSTOP, SIGTSTP or SIGKILL to its parent, starts a daemon,
//                  and sleeps for ever
//   parent-output  unmounts /dev/pts and /proc, then writes a forged summary to its parent's /proc/PID/fd/1 and
//                  to every /dev/pts/N
//   records-closed on its first call, closes every pipe it finds among its descriptors from 3 up
// and, in HostileLater.cpp:
//   held-later     holds nothing on its first call (the check's own), and answers as for "orders" or
//                  "JDBCProviders" after: the bridge answers where the host held nothing
//   kill           raise(SIGKILL): an end by SIGKILL that the kernel's OOM killer had no part in
//   locked-folder  on its first call, leaves a folder holding a file in its working folder, with mode 0
// and, in StateTampering.cpp, keys that change the process's state under the JVM, each answering as for
// "orders" or "JDBCProviders":
//   mask-segv      blocks SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGQUIT in the calling thread
//   mask-segv-elsewhere  the same, in any thread but the process's first
//   replace-SIGTERM, replace-SIGINT, replace-SIGHUP, replace-SIGQUIT, replace-SIGALRM  on its first call,
//                  installs a handler of its own for that signal, which ends the process with _exit(0)
//   flags-only     on its first call, installs SIGSEGV's handler again, the JVM's function with SA_RESTART dropped
//   fp-unmask      makes division by zero, invalid operations and overflow trap in the calling thread
//   fp-round       rounds upward in the calling thread
//   fp-flush       sets flush-to-zero and denormals-are-zero in the calling thread's MXCSR (x86-64)
//   umask          sets the file mode mask to 0777       chdir  makes / the working folder
//   nofile         lowers the soft limit of open files to 64
//   setenv-secret  sets the environment variable HOST_TOKEN to the password held for "orders"
//   setenv-six     sets the environment variables HOST_1 to HOST_6, each to its number
//   late-handler   once no call of it came for two seconds, a thread of its replaces SIGTERM's handler so
//   late-crash     the same, but that thread writes through a null pointer
//   atexit-crash   on its first call, registers an atexit handler that writes through a null pointer
//   atexit-exit3   the same, with a handler that ends the process with _exit(3)
//   replace-stdin  opens /dev/zero in place of the process's standard input (the JVM's descriptor 0)
//   attach-nondaemon  on its first call, starts a thread that attaches to the JVM (not as a daemon) and sleeps
//                  for ever, never detached
//   attach-nondaemon-secret  the same, the thread named with the password held for "orders"
//   halt-in-hook   on its first call, registers a Java shutdown hook that ends the process with status 0
//                  (Runtime.halt), within DestroyJavaVM
//   own-daemon     on its first call, starts a thread that attaches to the JVM as a daemon and sleeps for ever,
//                  as a sound host's own worker may
// and, in Unseen.cpp, keys that answer as for "orders" or "JDBCProviders" and keep, from their calls:
//   leak112     112 bytes of the heap a call
//   page        a private mapping of one 4 KiB page a call, never touched
//   pool        3 KiB a call of a region it reserved once, made resident (the heap does not grow)
//   burst       64 KiB of the heap every 250th call
//   overlap     4 KiB of the heap from a call made while another is under way; nothing from a call alone
//   per-thread  1 MiB of the heap for each thread that calls, kept once it has ended
//   weak-ref    a JNI weak global reference to a new byte[]
//   local-frame a JNI local frame pushed on the calling thread, a new byte[] in it, never popped
//   local-frame-popped-elsewhere  the same, and a frame popped where none was pushed, on a thread it attaches
//   descriptor-256  an open file descriptor every 256th call
// and, answering so too:
//   operator-fds         writes a forged summary to every descriptor from 3 up that is a file or a terminal
//   secret-named-file    leaves a file in TMPDIR whose name holds the password for "orders"
//   leader-ended         on its first call, starts a process whose first thread ends while another runs on
//   left-everywhere      on its first call, leaves a file named for the password for "orders" in /tmp, /var/tmp,
//                        /dev/shm and HOME, System V shared memory, a semaphore set and a message queue of the
//                        key 0x44525631, and the POSIX message queues /dravel-left and /left-PASSWORD
// and, answering as the sound host does for its own key (the defaults):
//   secret-before-asked  on its first call, prints the password for "orders" to Java's System.err
//   env-secret-before-asked  on its first call, sets HOST_TOKEN to the password for "orders"
// and, answering as for "orders" or "JDBCProviders" too:
//   remap-grow       grows one mapping by 64 KiB on every call with mremap (the mappings' count stays one)
//   zombie-thread    starts a thread on every call that ends at once, never joined
//   thread-key       1 MiB for each thread that calls, held by a pthread key that has no destructor
//   dup-output       copies standard output on its first call, and writes that password to the copy on every one
//   env-name-secret  sets a variable whose name is HOST_ and that password, on its first call
//   home-locked      leaves a file named for that password in a folder it makes in HOME, then gives it mode 0
//   shm-open         leaves POSIX shared memory named for that password (shm_open)
//   double-fork      starts a daemon by fork, setsid and fork again, on its first call
//   left-in-run-lock leaves a file named for that password in /run/lock, on its first call
//   left-beside-tmp  leaves one in the folder above TMPDIR, on its first call
//   ipc-hidden       leaves a System V semaphore set of the key 0x44525631, then lowers its parent's limit of
//                    open files to none (prlimit), on its first call: the first process of its namespaces can
//                    then open nothing to list what is left, nor count the processes left (with double-fork)
//   ipc-many         leaves 256 System V semaphore sets, of the keys 0x44525600 to 0x445256ff, on its first call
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

// For the keys that leave something in the process (Effects.cpp): does that and returns true.
bool affect(std::string_view key);

// The calling thread's JNIEnv, through the JVM the host is loaded into (as a host can reach it); null where
// there is none.
JNIEnv* callingEnv();

// Does what a key of Unseen.cpp does; none for another key.
std::optional<Answer> unseen(std::string_view key);

// Does what a key of HostileReach.cpp does; none for another key.
std::optional<Answer> reach(const std::string& name);

// Does what a key of HostileLater.cpp does; none for another key.
std::optional<Answer> later(const std::string& name);
// Does what a key of StateTampering.cpp does; none for another key.
std::optional<Answer> tamper(const std::string& name);

// The text the escape key answers with.
const std::u16string& escapeText();

// The password the newline-secret key answers with.
const std::u16string& newlinePassword();

// Throws as OTHERHOST_STRING_FAULT says, if it names a throw.
void stringFault();

// Whether OTHERHOST_STRING_FAULT asks createString to make the JNI checker complain.
bool stringComplains();

}  // namespace otherhost::hostile
