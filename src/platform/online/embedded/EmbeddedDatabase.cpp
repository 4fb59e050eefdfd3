/*
 * Turns the tree operations of one client into jobs on the database worker, answered through
 * tasks. A request copies its arguments, and its job calls the core or the context and finishes
 * the source. Watch and Unwatch go straight to the context, which does its own queuing, and
 * disconnect writes are only stored there until the connection ends. As one worker runs the jobs,
 * they take effect in the order they were posted.
 */
#include "platform/online/embedded/EmbeddedDatabase.h"

namespace online::embedded {

namespace {
// Called on the database worker. Continuations attached so far run inside this call, so a slow one
// holds up the requests queued behind it.
void Finish(TaskSource<Unit>& source, const services::Status& status) {
    if (status) {
        source.SetResult(Unit{});
    } else {
        source.SetError(status.Message(), status.Code());
    }
}

void Finish(TaskSource<DataSnapshot>& source, const services::Result<services::Snapshot>& result) {
    if (result) {
        source.SetResult(DataSnapshot(result.Value()));
    } else {
        source.SetError(result.Message(), result.Code());
    }
}
}  // namespace

Task<DataSnapshot> EmbeddedDatabase::Read(const std::string& path) {
    TaskSource<DataSnapshot> source;
    EmbeddedContext* context = m_context.get();
    // The token is that of the moment of the call. The path is copied because the caller's string
    // may not outlive the wait in the queue.
    context->DatabaseWorker().Post([context, source, path, token = context->SessionToken()]() mutable {
        Finish(source, context->Core().Db().Read(context->CallerFor(token), path));
    });
    return source.GetTask();
}

Task<DataSnapshot> EmbeddedDatabase::Query(const std::string& path, const ChildQuery& query) {
    TaskSource<DataSnapshot> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, query, token = context->SessionToken()]() mutable {
        Finish(source, context->Core().Db().Query(context->CallerFor(token), path, query));
    });
    return source.GetTask();
}

Task<Unit> EmbeddedDatabase::Set(const std::string& path, const DatabaseValue& value) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, value, token = context->SessionToken()]() mutable {
        // Write picks the operation by the value's type, so Set can also remove the node or ask
        // the core for a server timestamp.
        Finish(source, context->Write(context->CallerFor(token), path, value));
    });
    return source.GetTask();
}

Task<Unit> EmbeddedDatabase::SetJson(const std::string& path, const std::string& jsonText) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, jsonText, token = context->SessionToken()]() mutable {
        Finish(source, context->Core().Db().SetJson(context->CallerFor(token), path, jsonText));
    });
    return source.GetTask();
}

Task<Unit> EmbeddedDatabase::UpdateJson(const std::string& path, const services::ChildWrites& children) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, path, children, token = context->SessionToken()]() mutable {
        Finish(source, context->Core().Db().Update(context->CallerFor(token), path, children));
    });
    return source.GetTask();
}

// Returns the id without waiting for the registration. A refusal arrives later, as an error passed
// to the handler.
ListenerId EmbeddedDatabase::Watch(const std::string& path, ValueChangedHandler handler) {
    return m_context->AddWatch(path, std::move(handler));
}

void EmbeddedDatabase::Unwatch(ListenerId id) {
    m_context->RemoveWatch(id);
}

Task<Unit> EmbeddedDatabase::OnDisconnectSet(const std::string& path, const DatabaseValue& value) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    // On the worker, so it keeps its place among this client's requests.
    context->DatabaseWorker().Post([context, source, path, value, token = context->SessionToken()]() mutable {
        // The caller is resolved now and stored with the write, so the write is later made as this
        // account even if the session has changed by then.
        context->KeepOnDisconnect(context->CallerFor(token), path, value);
        source.SetResult(Unit{});
    });
    return source.GetTask();
}

Task<Unit> EmbeddedDatabase::CancelOnDisconnect(const std::string& path) {
    TaskSource<Unit> source;
    EmbeddedContext* context = m_context.get();
    // Queued like OnDisconnectSet, so it cancels writes kept by earlier calls and leaves later
    // ones alone. No token is captured, as no caller is needed.
    context->DatabaseWorker().Post([context, source, path]() mutable {
        context->CancelOnDisconnect(path);
        source.SetResult(Unit{});
    });
    return source.GetTask();
}

Task<CompareAndSetOutcome> EmbeddedDatabase::CompareAndSetJson(const std::string& path, const std::string& expectedJson,
                                                               const std::string& newJson) {
    TaskSource<CompareAndSetOutcome> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post(
        [context, source, path, expectedJson, newJson, token = context->SessionToken()]() mutable {
            auto result = context->Core().Db().CompareAndSet(context->CallerFor(token), path, expectedJson, newJson);
            if (!result) {
                source.SetError(result.Message(), result.Code());
                return;
            }
            // A comparison that does not match is no fault: the task completes with applied false
            // and the current value. Callers must therefore check applied, not just that the task
            // succeeded.
            source.SetResult(CompareAndSetOutcome{result->applied, DataSnapshot(result->current)});
        });
    return source.GetTask();
}

}  // namespace online::embedded
