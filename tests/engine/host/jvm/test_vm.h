// An in-process JVM for tests and benchmarks of host calls: one per process (a VM cannot be
// made twice), with checked JNI, an empty class path, and everything the VM prints kept so a
// check warning can fail a test. Links the JDK's libjvm; a phone app never needs this.
#pragma once

#include <jni.h>

#include <string>

namespace lv::testvm {

// Starts the VM on the first call (on the calling thread, which stays attached); later calls
// return the same VM, whatever they ask. Null when it cannot start; why is in takeOutput().
// Checked JNI is for tests; a benchmark leaves it off to time what a phone would run.
JavaVM* start(bool checkedJni = true);
// The calling thread's environment (it must be attached).
JNIEnv* env();

// What the VM has printed (check warnings included) since the last take.
std::string takeOutput();

// A new java.net.URLClassLoader over one jar or class folder, as a global reference: classes
// that only it can see, the way an app's classes are invisible to the system class loader.
jobject newClassLoader(JNIEnv* env, const std::string& path);

// A static String method of a class loaded by `loader`, called directly (no host backend), for
// checking on the Java side what a test did. Empty on any failure.
std::string callStaticString(JNIEnv* env, jobject loader, const char* dottedClass,
                             const char* method, const char* signature, const char* arg = nullptr);

}  // namespace lv::testvm
