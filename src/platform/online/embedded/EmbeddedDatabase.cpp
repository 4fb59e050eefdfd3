#include "platform/online/embedded/EmbeddedDatabase.h"

#include <type_traits>

namespace online::embedded {

namespace {
void Finish(TaskSource<Unit>& source, const services::Status& status) {
    if (status) {
        source.SetResult(Unit{});
    } else {
        source.SetError(status.Message());
    }
}

void Finish(TaskSource<DataSnapshot>& source, const services::Result<services::Snapshot>& result) {
    if (result) {
        source.SetResult(DataSnapshot(result.Value()));
    } else {
        source.SetError(result.Message());
    }
}
}  // namespace

Task<DataSnapshot> EmbeddedDatabase::Read(const std::string& path) {
    TaskSource<DataSnapshot> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path]() mutable {
        Finish(source, context->Core().Db().Read(context->CurrentCaller(), path));
    });
    return source.GetTask();
}

Task<DataSnapshot> EmbeddedDatabase::Query(const std::string& path, const ChildQuery& query) {
    TaskSource<DataSnapshot> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, query]() mutable {
        Finish(source, context->Core().Db().Query(context->CurrentCaller(), path, query));
    });
    return source.GetTask();
}

Task<Unit> EmbeddedDatabase::Set(const std::string& path, const DatabaseValue& value) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, value]() mutable {
        services::Database& db = context->Core().Db();
        const services::Caller caller = context->CurrentCaller();
        const services::Status status = std::visit(
            [&](const auto& v) -> services::Status {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    return db.Remove(caller, path);
                } else if constexpr (std::is_same_v<V, ServerTimestamp>) {
                    return db.SetServerTimestamp(caller, path);
                } else {
                    return db.SetValue(caller, path, services::PlainValue(v));
                }
            },
            value);
        Finish(source, status);
    });
    return source.GetTask();
}

Task<Unit> EmbeddedDatabase::SetJson(const std::string& path, const std::string& jsonText) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, jsonText]() mutable {
        Finish(source, context->Core().Db().SetJson(context->CurrentCaller(), path, jsonText));
    });
    return source.GetTask();
}

ListenerId EmbeddedDatabase::Watch(const std::string& path, ValueChangedHandler handler) {
    return m_context->AddWatch(path, std::move(handler));
}

void EmbeddedDatabase::Unwatch(ListenerId id) {
    m_context->RemoveWatch(id);
}

}  // namespace online::embedded
