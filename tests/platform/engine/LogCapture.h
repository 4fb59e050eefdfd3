#pragma once
// Records what the program logs while a test runs, so a test can expect a
// log line: `EXPECT_TRUE(log.Logged("counts as free"))`.
//
// One recording sink joins the default logger the first time a capture
// starts and stays there (changing a logger's sinks while other threads log
// is a race); it keeps lines only while a capture is alive. Depends on
// spdlog alone, so the services' tests use it too.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

class LogCapture {
public:
    LogCapture() { Sink().Start(); }
    ~LogCapture() { Sink().Stop(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message logged since the capture started, in order.
    std::vector<std::string> Lines() const { return Sink().Lines(); }

    // Success when a logged message contains `text`; otherwise the failure
    // lists what was logged.
    ::testing::AssertionResult Logged(std::string_view text) const {
        const std::vector<std::string> lines = Lines();
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return ::testing::AssertionSuccess();
            }
        }
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "nothing logged contains \"" << text << "\"; logged:";
        for (const std::string& line : lines) {
            failure << "\n  " << line;
        }
        return failure;
    }

private:
    class RecordingSink final : public spdlog::sinks::base_sink<std::mutex> {
    public:
        void Start() {
            std::lock_guard lock(mutex_);
            m_lines.clear();
            m_recording = true;
        }
        void Stop() {
            std::lock_guard lock(mutex_);
            m_recording = false;
            m_lines.clear();
        }
        std::vector<std::string> Lines() {
            std::lock_guard lock(mutex_);
            return m_lines;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            if (m_recording) {
                m_lines.emplace_back(message.payload.data(), message.payload.size());
            }
        }
        void flush_() override {}

    private:
        bool m_recording = false;
        std::vector<std::string> m_lines;
    };

    static RecordingSink& Sink() {
        static const std::shared_ptr<RecordingSink> sink = [] {
            auto made = std::make_shared<RecordingSink>();
            spdlog::default_logger()->sinks().push_back(made);
            return made;
        }();
        return *sink;
    }
};

}  // namespace engine::testing
