// The JNI host backend against a real VM with checked JNI. The fixture classes sit in a folder
// that only a separate class loader sees, as an app's classes would; what ran is checked on
// the Java side, and any check warning the VM prints fails the test that caused it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/host/jni/jni_host.h"
#include "engine/host/jni/modified_utf8.h"
#include "engine/trace/trace.h"
#include "tests/engine/host/jvm/test_vm.h"

namespace lv {
namespace {

constexpr const char* kProbe = "lumivale/fixture/Probe";
constexpr const char* kAd = "com/quillon/rorireravi";
jobject g_loader = nullptr;

class VmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_NE(testvm::start(), nullptr) << testvm::takeOutput();
        g_loader = testvm::newClassLoader(testvm::env(), LV_HOST_FIXTURE_CLASSES);
        ASSERT_NE(g_loader, nullptr);
    }
};
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testvm::takeOutput();
        trace::clear();
        journal();
    }
    void TearDown() override {
        EXPECT_FALSE(testvm::env()->ExceptionCheck());
        const std::string output = testvm::takeOutput();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        EXPECT_EQ(output.find("FATAL"), std::string::npos) << output;
    }

    // What the fixture noted since the last look, read without the backend.
    static std::string journal() {
        return testvm::callStaticString(testvm::env(), g_loader, "lumivale.fixture.Probe", "drain",
                                        "()Ljava/lang/String;");
    }

    static HostReply call(JniHost& backend, const char* cls, const char* method, const char* sig,
                          std::vector<HostValue> args = {}) {
        return backend.call({cls, method, sig, args});
    }
};

TEST_F(JniHostTest, AppClassesAreFoundOnlyThroughTheLoaderHandedIn) {
    JniHost withoutLoader(testvm::start());
    EXPECT_EQ(call(withoutLoader, kProbe, "ping", "()V").status, HostStatus::MissingClass);
    HostReply system =
        call(withoutLoader, "java/lang/System", "lineSeparator", "()Ljava/lang/String;");
    EXPECT_EQ(system.status, HostStatus::Ok);
    EXPECT_EQ(system.value, HostValue(std::string("\n")));

    JniHost app(testvm::start(), g_loader);
    EXPECT_EQ(call(app, kProbe, "ping", "()V").status, HostStatus::Ok);
    EXPECT_EQ(call(app, "java/lang/System", "lineSeparator", "()Ljava/lang/String;").status,
              HostStatus::Ok);
    EXPECT_EQ(journal(), "ping ()V");
}

TEST_F(JniHostTest, TheSignatureChoosesTheOverloadAndArgumentsArrive) {
    JniHost backend(testvm::start(), g_loader);
    EXPECT_EQ(call(backend, kProbe, "ping", "(I)V", {-7}).status, HostStatus::Ok);
    EXPECT_EQ(call(backend, kProbe, "ping", "()V").status, HostStatus::Ok);
    EXPECT_EQ(call(backend, kProbe, "ping", "(Ljava/lang/String;)V",
                   {std::string("h\xC3\xA9llo \xF0\x9F\x8C\xB7")})
                  .status,
              HostStatus::Ok);
    EXPECT_EQ(call(backend, kProbe, "mixed", "(Ljava/lang/String;IZ)V", {std::string("x"), 2, true})
                  .status,
              HostStatus::Ok);
    // The flower is one code point on the Java side, not a pair of broken halves.
    EXPECT_EQ(journal(),
              "ping (I)V -7|ping ()V|ping (Ljava/lang/String;)V h\xC3\xA9llo \xF0\x9F\x8C\xB7 "
              "codepoints=7|mixed (Ljava/lang/String;IZ)V x 2 true");
}

TEST_F(JniHostTest, ResultsRoundTrip) {
    JniHost backend(testvm::start(), g_loader);
    const std::string texts[] = {"",
                                 "90",
                                 "h\xC3\xA9llo",
                                 "\xE6\x97\xA5\xE6\x9C\xAC",
                                 "\xF0\x9F\x8C\xB7 two \xF0\x9F\x8E\x89",
                                 std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        HostReply reply =
            call(backend, kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {text});
        EXPECT_EQ(reply.status, HostStatus::Ok);
        EXPECT_EQ(reply.value, HostValue("<" + text + ">"));
    }
    EXPECT_EQ(call(backend, kProbe, "twice", "(I)I", {21}).value, HostValue(std::int32_t{42}));
    EXPECT_EQ(call(backend, kProbe, "not", "(Z)Z", {true}).value, HostValue(false));
    EXPECT_EQ(call(backend, kProbe, "nothing", "()Ljava/lang/String;").value,
              HostValue(std::string()));
    EXPECT_EQ(call(backend, kAd, "Get_Banner_Height", "()Ljava/lang/String;").value,
              HostValue(std::string("90")));
}

TEST_F(JniHostTest, MissingAndThrowingMethodsLeaveNothingPending) {
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
        HostStatus status;
        const char* message;  // part of what was thrown
    };
    const Case cases[] = {
        {"lumivale/fixture/Nope", "ping", "()V", HostStatus::MissingClass, ""},
        {"lumivale.fixture.Probe", "ping", "()V", HostStatus::MissingClass, ""},
        {"lumivale//Probe", "ping", "()V", HostStatus::MissingClass, ""},
        {kProbe, "pong", "()V", HostStatus::MissingMethod, ""},
        {kProbe, "ping", "(Z)V", HostStatus::MissingMethod, ""},
        {kProbe, "member", "()V", HostStatus::MissingMethod, ""},
        {kProbe, "boom", "()V", HostStatus::Threw, "java.lang.IllegalStateException: boom"},
        {kProbe, "boomText", "()Ljava/lang/String;", HostStatus::Threw,
         "java.lang.IllegalArgumentException: no text"},
        {"lumivale/fixture/Broken", "run", "()V", HostStatus::Threw,
         "java.lang.ExceptionInInitializerError"},
        // A class whose initialiser failed stays unusable; that is the host throwing, not a
        // missing method.
        {"lumivale/fixture/Broken", "run", "()V", HostStatus::Threw, "NoClassDefFoundError"},
    };
    for (bool caching : {true, false}) {
        JniHost backend(testvm::start(), g_loader);
        backend.setCaching(caching);
        // Twice each: a cached miss answers the same as the first lookup.
        for (int round = 0; round < 2; ++round) {
            for (const Case& c : cases) {
                if (std::string_view(c.cls).ends_with("Broken") && (round > 0 || !caching)) {
                    continue;  // the initialiser runs once per process
                }
                std::vector<HostValue> args(parseHostSignature(c.sig)->params.size(), true);
                HostReply reply = backend.call({c.cls, c.method, c.sig, args});
                EXPECT_EQ(reply.status, c.status) << c.cls << " " << c.method << " " << c.sig;
                EXPECT_NE(reply.message.find(c.message), std::string::npos) << reply.message;
                EXPECT_EQ(reply.value, HostValue()) << c.method;
                EXPECT_FALSE(testvm::env()->ExceptionCheck()) << c.method;
            }
        }
    }
    EXPECT_EQ(journal(), "");
}

// A missing class costs one lookup per loader, not one a call: a host without the ad classes is
// asked for the banner height every frame. The counting loader stands in front of the fixture's.
TEST_F(JniHostTest, AMissingClassIsLookedUpOncePerLoader) {
    JNIEnv* env = testvm::env();
    ASSERT_EQ(env->PushLocalFrame(8), JNI_OK);
    // Every JNI call of the test is checked for an exception, as checked JNI demands.
    auto checked = [env](auto result) {
        EXPECT_FALSE(env->ExceptionCheck());
        return result;
    };
    jclass loaderClass = checked(env->FindClass("java/lang/ClassLoader"));
    jmethodID load = checked(
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"));
    jstring name = checked(env->NewStringUTF("lumivale.fixture.CountingLoader"));
    auto counting = static_cast<jclass>(checked(env->CallObjectMethod(g_loader, load, name)));
    ASSERT_NE(counting, nullptr);
    jmethodID make = checked(env->GetMethodID(counting, "<init>", "(Ljava/lang/ClassLoader;)V"));
    jmethodID asked = checked(env->GetMethodID(counting, "asked", "()I"));
    jobject loader = checked(env->NewObject(counting, make, g_loader));
    ASSERT_NE(loader, nullptr);
    {
        JniHost backend(testvm::start(), loader);
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_EQ(call(backend, "com/example/Absent", "height", "()I").status,
                      HostStatus::MissingClass);
            EXPECT_EQ(call(backend, kProbe, "ping", "()V").status, HostStatus::Ok);
        }
        EXPECT_EQ(checked(env->CallIntMethod(loader, asked)), 2) << "one lookup of each class";
    }
    // A new backend (a new loader, as far as it knows) looks again.
    JniHost again(testvm::start(), loader);
    EXPECT_EQ(call(again, "com/example/Absent", "height", "()I").status, HostStatus::MissingClass);
    EXPECT_EQ(checked(env->CallIntMethod(loader, asked)), 3);
    env->PopLocalFrame(nullptr);
    journal();
}

// A native thread that never returns to Java keeps every local reference it does not release,
// and what they refer to stays alive: the fixture holds the objects of interest weakly.
TEST_F(JniHostTest, NothingACallMakesOutlivesIt) {
    struct Case {
        const char* method;
        const char* sig;
        std::vector<HostValue> args;
    };
    const Case cases[] = {
        {"fresh", "()Ljava/lang/String;", {}},                         // the result
        {"keep", "(Ljava/lang/String;)V", {std::string("argument")}},  // an argument
        {"boomWatched", "()V", {}},                                    // what was thrown
    };
    for (bool caching : {true, false}) {
        JniHost backend(testvm::start(), g_loader);
        backend.setCaching(caching);
        for (const Case& c : cases) {
            backend.call({kProbe, c.method, c.sig, c.args});
            EXPECT_EQ(testvm::callStaticString(testvm::env(), g_loader, "lumivale.fixture.Probe",
                                               "collected", "()Ljava/lang/String;"),
                      "collected")
                << c.method << (caching ? " cached" : " uncached");
        }
    }
}

TEST_F(JniHostTest, OtherThreadsAreAttachedForTheCallAndDetachedWhenTheyEnd) {
    JniHost backend(testvm::start(), g_loader);
    HostStatus status = HostStatus::Unavailable;
    std::thread([&] { status = call(backend, kProbe, "where", "()V").status; }).join();
    EXPECT_EQ(status, HostStatus::Ok);
    EXPECT_EQ(journal(), "where lumivale-host");
    EXPECT_EQ(
        testvm::callStaticString(testvm::env(), g_loader, "lumivale.fixture.Probe", "threadAlive",
                                 "(Ljava/lang/String;)Ljava/lang/String;", "lumivale-host"),
        "gone");

    // A thread someone else attached stays attached.
    bool stillAttached = false;
    std::thread([&] {
        JavaVM* vm = testvm::start();
        JNIEnv* env = nullptr;
        char name[] = "owned-elsewhere";
        JavaVMAttachArgs args{JNI_VERSION_1_8, name, nullptr};
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args), JNI_OK);
        call(backend, kProbe, "where", "()V");
        void* again = nullptr;
        stillAttached = vm->GetEnv(&again, JNI_VERSION_1_8) == JNI_OK;
        vm->DetachCurrentThread();
    }).join();
    EXPECT_TRUE(stillAttached);
    EXPECT_EQ(journal(), "where owned-elsewhere");

    // Several threads at once share the caches.
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                HostReply reply = call(backend, kAd, "Get_Banner_Height", "()Ljava/lang/String;");
                ok += reply.value == HostValue(std::string("90"));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(ok.load(), 200);
}

TEST_F(JniHostTest, ThroughTheFrontCallsAreTracedAndAThrowLogsOnce) {
    host().install(std::make_unique<JniHost>(testvm::start(), g_loader));
    EXPECT_EQ(host().callStaticString(kAd, "Get_Banner_Height", "()Ljava/lang/String;", {},
                                      HostTrace::Quiet),
              "90");
    host().callStaticVoid(kProbe, "ping", "(I)V", {5});
    host().callStaticVoid(kProbe, "boom", "()V");
    host().callStaticVoid("com/quillon/Absent", "Show_Banner", "()V");
    host().uninstall();

    EXPECT_EQ(trace::details("host"),
              (std::vector<std::string>{"lumivale/fixture/Probe ping (I)V 5",
                                        "lumivale/fixture/Probe boom ()V",
                                        "com/quillon/Absent Show_Banner ()V"}));
    const std::vector<std::string> logs = trace::details("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("IllegalStateException: boom"), std::string::npos) << logs[0];
    EXPECT_EQ(journal(), "ping (I)V 5");
}

TEST(ModifiedUtf8, ConvertsBothWaysAndReplacesWhatDoesNotDecode) {
    struct Case {
        std::string utf8;
        std::string modified;
    };
    const Case pairs[] = {
        {"plain", "plain"},
        {std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"\xC3\xA9\xE6\x97\xA5", "\xC3\xA9\xE6\x97\xA5"},
        {"\xF0\x9F\x8C\xB7", "\xED\xA0\xBC\xED\xBC\xB7"},  // U+1F337 as two surrogates
        {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},  // U+10FFFF
    };
    for (const Case& c : pairs) {
        EXPECT_EQ(jni::toModifiedUtf8(c.utf8), c.modified);
        EXPECT_EQ(jni::fromModifiedUtf8(c.modified), c.utf8);
    }
    const std::string fffd = "\xEF\xBF\xBD";
    const Case malformed[] = {
        {"\xFF", fffd},
        {"a\xC3", "a" + fffd},                            // cut short
        {"\xC0\xAF", fffd + fffd},                        // overlong
        {"\xED\xA0\x80", fffd},                           // a surrogate is not UTF-8
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF: byte by byte
    };
    for (const Case& c : malformed) EXPECT_EQ(jni::toModifiedUtf8(c.utf8), c.modified);
    // A lone surrogate from the VM side becomes U+FFFD, never a half of a character.
    EXPECT_EQ(jni::fromModifiedUtf8("\xED\xA0\xBC"
                                    "x"),
              fffd + "x");
    EXPECT_EQ(jni::fromModifiedUtf8("\xED\xBC\xB7"), fffd);
}

}  // namespace
}  // namespace lv
