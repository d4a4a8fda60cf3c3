// The host-call front with the local and record backends: signature checks, the trace line,
// quiet calls, missing classes and methods, and a host that throws.
#include <gtest/gtest.h>

#include "engine/host/host.h"
#include "engine/host/local/local_host.h"
#include "engine/host/record/record_host.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

// Checks host calls from the signature text to the value the caller gets back, with no Java VM
// involved. Apart from the parser test and the one that runs without a backend, a test installs a
// backend into the shared front, calls through host(), then compares the returned values with the
// trace's "host" lines (what was asked) and "log" lines (what went wrong). The record backend
// shows which calls got past the front; the local one runs lambdas, so results, misses and throws
// can be staged. Front and trace both outlive a test, so the fixture resets them around it.
constexpr const char* kAd = "com/quillon/rorireravi";

class HostFront : public ::testing::Test {
  protected:
    // The tests compare whole traces and exact line counts, so lines left by an earlier test would
    // break them.
    void SetUp() override { trace::clear(); }
    // An installed backend stays in the shared front until it is removed; the test that runs
    // without a backend relies on this.
    void TearDown() override { host().uninstall(); }
};

TEST(HostSignature, ParsesTheSupportedTypesAndRejectsTheRest) {
    using T = HostType;
    struct Case {
        const char* text;
        bool ok;
        std::vector<T> params;
        T result;
    };
    // Void is accepted only as a result, String is the only class type and needs its closing
    // semicolon, and text after the result, as in "()VV", rejects the whole signature. The Void in
    // rejected rows is filler that is not compared.
    const Case cases[] = {
        {"()V", true, {}, T::Void},
        {"()Ljava/lang/String;", true, {}, T::String},
        {"(ILjava/lang/String;Z)I", true, {T::Int, T::String, T::Bool}, T::Int},
        {"(Z)Z", true, {T::Bool}, T::Bool},
        {"", false, {}, T::Void},
        {"V", false, {}, T::Void},
        {"()", false, {}, T::Void},
        {"(V)V", false, {}, T::Void},
        {"(J)V", false, {}, T::Void},
        {"()Ljava/lang/Object;", false, {}, T::Void},
        {"(Ljava/lang/String)V", false, {}, T::Void},
        {"([I)V", false, {}, T::Void},
        {"(I", false, {}, T::Void},
        {"()VV", false, {}, T::Void},
    };
    for (const Case& c : cases) {
        std::optional<HostSignature> sig = parseHostSignature(c.text);
        // Stops at a mismatch, since the lines below dereference sig.
        ASSERT_EQ(sig.has_value(), c.ok) << c.text;
        if (!sig) continue;
        EXPECT_EQ(sig->params, c.params) << c.text;
        EXPECT_EQ(sig->result, c.result) << c.text;
    }
}

TEST_F(HostFront, TracesEveryCallButQuietOnesAndHandsAllToTheBackend) {
    // The front takes ownership, and the returned reference lets the test script and read the
    // backend while it stays installed.
    RecordHost& rec = host().install(std::make_unique<RecordHost>());
    rec.setResult(kAd, "Get_Banner_Height", std::string("90"));

    host().callStaticVoid(kAd, "Show_Banner_Bottom", "()V");
    EXPECT_EQ(host().callStaticString(kAd, "Get_Banner_Height", "()Ljava/lang/String;", {},
                                      HostTrace::Quiet),
              "90");
    host().callStaticVoid("app/Main", "share", "(Ljava/lang/String;IZ)V",
                          {std::string("a \"b\""), -3, true});

    // The quiet height call is absent here. Strings are quoted with inner quotes escaped, numbers
    // and booleans are bare, and a call without arguments ends at its signature.
    EXPECT_EQ(trace::details("host"),
              (std::vector<std::string>{
                  "com/quillon/rorireravi Show_Banner_Bottom ()V",
                  "app/Main share (Ljava/lang/String;IZ)V \"a \\\"b\\\"\" -3 true"}));
    const std::vector<RecordedHostCall> calls = rec.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The quiet call sits at index 1: quiet drops the trace line but not the call itself.
    EXPECT_EQ(calls[1].method, "Get_Banner_Height");
    // Arguments reach the backend as typed values with the string unescaped; 3 - 6 is the same -3
    // passed above.
    EXPECT_EQ(calls[2].args, (std::vector<HostValue>{std::string("a \"b\""), 3 - 6, true}));
    EXPECT_TRUE(trace::details("log").empty());
}

TEST_F(HostFront, RecordAnswersPerMethodOrWithItsDefaults) {
    RecordHost& rec = host().install(std::make_unique<RecordHost>());
    rec.setDefaultString("fallback");
    rec.setResult("a/B", "count", std::int32_t{7});
    EXPECT_EQ(host().callStaticString("a/B", "text", "()Ljava/lang/String;"), "fallback");
    EXPECT_EQ(host().callStaticInt("a/B", "count", "()I"), 7);
    // With no result set for the method, an int call gives 0 and the bool call below gives false;
    // setDefaultString covers only strings.
    EXPECT_EQ(host().callStaticInt("a/B", "other", "()I"), 0);
    EXPECT_FALSE(host().callStaticBool("a/B", "flag", "()Z"));
    EXPECT_EQ(rec.count("count"), 1u);
    rec.clear();
    EXPECT_TRUE(rec.calls().empty());
}

// A call whose arguments or result do not fit its signature is a mistake of the caller: it
// never reaches the host, logs one line and yields nothing.
TEST_F(HostFront, CallsThatDoNotFitTheirSignatureNeverReachTheHost) {
    RecordHost& rec = host().install(std::make_unique<RecordHost>());
    rec.setDefaultString("answer");
    // Five misfits follow: a result type the caller did not ask for, a missing argument, one of
    // the wrong type, one too many, and an unsupported parameter type.
    EXPECT_EQ(host().callStaticString("a/B", "m", "()V"), "");
    host().callStaticVoid("a/B", "m", "(I)V");
    host().callStaticVoid("a/B", "m", "(I)V", {std::string("7")});
    host().callStaticVoid("a/B", "m", "()V", {1});
    host().callStaticVoid("a/B", "m", "(J)V", {1});
    EXPECT_EQ(host().callStaticString("a/B", "m", "()Ljava/lang/String;", {}, HostTrace::Quiet),
              "answer");
    // Only the last, well-formed call was recorded. It was also quiet, so both trace counts below
    // come from the five misfits alone.
    EXPECT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(trace::details("log").size(), 5u);
    EXPECT_EQ(trace::details("host").size(), 5u);  // the game asked for them all the same
}

TEST_F(HostFront, WithoutABackendCallsAreTracedAndYieldNothing) {
    host().callStaticVoid(kAd, "Show_Banner", "()V");
    EXPECT_EQ(host().callStaticString(kAd, "Get_Banner_Height", "()Ljava/lang/String;"), "");
    EXPECT_EQ(trace::details("host").size(), 2u);
}

TEST_F(HostFront, LocalHandlersStandInForStaticMethods) {
    // Handlers are keyed by class, method and signature together, so the two "ping" entries are
    // separate overloads.
    LocalHost& local = host().install(std::make_unique<LocalHost>());
    std::vector<std::string> ran;
    local.add("app/Main", "ping", "()V", [&](std::span<const HostValue>) {
        ran.push_back("ping ()V");
        return HostValue{};
    });
    local.add("app/Main", "ping", "(I)V", [&](std::span<const HostValue> args) {
        // std::get throws if the argument is not an int, so the handler depends on arguments
        // matching the signature it was added under.
        ran.push_back("ping (I)V " + std::to_string(std::get<std::int32_t>(args[0])));
        return HostValue{};
    });
    local.add("app/Main", "echo", "(Ljava/lang/String;)Ljava/lang/String;",
              [](std::span<const HostValue> args) {
                  return HostValue{"<" + std::get<std::string>(args[0]) + ">"};
              });
    // Returns an int under a String signature; the caller then gets an empty string, not a
    // converted "3".
    local.add("app/Main", "wrong", "()Ljava/lang/String;",
              [](std::span<const HostValue>) { return HostValue{std::int32_t{3}}; });
    // A handler may call the host again: the stand-in's handlers do not run under a lock.
    local.add("app/Main", "nested", "()V", [&](std::span<const HostValue>) {
        host().callStaticVoid("app/Main", "ping", "()V", {}, HostTrace::Quiet);
        return HostValue{};
    });

    host().callStaticVoid("app/Main", "ping", "(I)V", {42});
    host().callStaticVoid("app/Main", "ping", "()V");
    host().callStaticVoid("app/Main", "nested", "()V");
    EXPECT_EQ(host().callStaticString("app/Main", "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                      {std::string("x")}),
              "<x>");
    EXPECT_EQ(host().callStaticString("app/Main", "wrong", "()Ljava/lang/String;"), "");
    // Three entries: the overload with 42, the direct ping, and the ping made from inside
    // "nested".
    EXPECT_EQ(ran, (std::vector<std::string>{"ping (I)V 42", "ping ()V", "ping ()V"}));

    struct Miss {
        const char* cls;
        const char* method;
        const char* sig;
        std::vector<HostValue> args;
        HostStatus status;
    };
    // A class without handlers is a missing class. A known class with an unknown name, or a known
    // name under another signature, is a missing method.
    const Miss misses[] = {{"app/Other", "ping", "()V", {}, HostStatus::MissingClass},
                           {"app/Main", "pong", "()V", {}, HostStatus::MissingMethod},
                           {"app/Main", "ping", "(Z)V", {true}, HostStatus::MissingMethod}};
    for (const Miss& m : misses) {
        // Uses call() directly because the callStatic helpers hand back only a value, which cannot
        // tell one kind of miss from another.
        EXPECT_EQ(host().call({m.cls, m.method, m.sig, m.args}, std::nullopt).status, m.status)
            << m.cls << " " << m.method << " " << m.sig;
    }
    local.remove("app/Main", "ping", "()V");
    // Only the "()V" overload was removed. The class still has other handlers, so the answer is a
    // missing method, not a missing class.
    EXPECT_EQ(host().call({"app/Main", "ping", "()V", {}}, std::nullopt).status,
              HostStatus::MissingMethod);
    EXPECT_TRUE(trace::details("log").empty());  // missing is not worth a line
}

// A method that throws on every call (as the banner height, asked every frame, may) logs its
// first throw, then only its count at the 10th, 100th and 1000th; another method, and the same
// one under a new backend, start their own count.
TEST_F(HostFront, AHostThatThrowsLogsOnceThenCountsAndYieldsNothing) {
    // The return type must be spelled out: a body that only throws would be deduced as void and
    // not fit a handler that returns HostValue.
    auto throwing = [](std::span<const HostValue>) -> HostValue {
        throw std::runtime_error("no banner yet");
    };
    LocalHost& local = host().install(std::make_unique<LocalHost>());
    local.add("app/Main", "height", "()Ljava/lang/String;", throwing);
    local.add("app/Main", "width", "()Ljava/lang/String;", throwing);
    for (int frame = 0; frame < 1000; ++frame) {
        EXPECT_EQ(host().callStaticString("app/Main", "height", "()Ljava/lang/String;", {},
                                          HostTrace::Quiet),
                  "");
    }
    host().callStaticString("app/Main", "width", "()Ljava/lang/String;");
    const std::vector<std::string> logs = trace::details("log");
    // Four lines for "height" (the first throw, then the 10th, 100th and 1000th) plus one for
    // "width". Being quiet does not silence these.
    ASSERT_EQ(logs.size(), 5u);
    EXPECT_NE(logs[0].find("app/Main height ()Ljava/lang/String;"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("no banner yet"), std::string::npos) << logs[0];
    const char* counts[] = {"10 calls so far", "100 calls so far", "1000 calls so far"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(logs[i + 1].find(counts[i]), std::string::npos) << logs[i + 1];
    }
    EXPECT_NE(logs[4].find("app/Main width"), std::string::npos) << logs[4];
    // The first throw of "width" is logged in full, without a count, although "height" had already
    // thrown 1000 times.
    EXPECT_EQ(logs[4].find("calls so far"), std::string::npos) << logs[4];

    trace::clear();
    host()
        .install(std::make_unique<LocalHost>())
        .add("app/Main", "height", "()Ljava/lang/String;", throwing);
    host().callStaticString("app/Main", "height", "()Ljava/lang/String;");
    // Had the old count carried over, this would be throw 1001 and log nothing; one line shows
    // that it restarted.
    EXPECT_EQ(trace::details("log").size(), 1u);
}

}  // namespace
}  // namespace lv
