#pragma once

#include <memory>

#include "platform/online/DatabaseClient.h"
#include "platform/online/embedded/EmbeddedContext.h"

namespace online::embedded {

// The realtime tree of the in-process service core, asked as the signed-in account.
class EmbeddedDatabase final : public DatabaseClient {
public:
    explicit EmbeddedDatabase(std::shared_ptr<EmbeddedContext> context) : m_context(std::move(context)) {}

    Task<DataSnapshot> Read(const std::string& path) override;
    Task<DataSnapshot> Query(const std::string& path, const ChildQuery& query) override;
    Task<Unit> Set(const std::string& path, const DatabaseValue& value) override;
    Task<Unit> SetJson(const std::string& path, const std::string& jsonText) override;
    Task<Unit> UpdateJson(const std::string& path, const services::ChildWrites& children) override;
    ListenerId Watch(const std::string& path, ValueChangedHandler handler) override;
    void Unwatch(ListenerId id) override;
    // Kept until the back end shuts down (the end of this client's connection).
    Task<Unit> OnDisconnectSet(const std::string& path, const DatabaseValue& value) override;
    Task<Unit> CancelOnDisconnect(const std::string& path) override;
    Task<CompareAndSetOutcome> CompareAndSetJson(const std::string& path, const std::string& expectedJson,
                                                 const std::string& newJson) override;

private:
    std::shared_ptr<EmbeddedContext> m_context;
};

}  // namespace online::embedded
