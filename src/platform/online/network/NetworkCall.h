#pragma once
// One request of a network client whose answer becomes a task's result.

#include <utility>

#include "platform/online/Task.h"
#include "platform/online/network/NetworkContext.h"

namespace online::network {

// Sends `request` and completes the task with `convert(result)`; a refusal
// keeps the server's code, as the embedded services give it.
template <class T, class Convert>
Task<T> CallFor(NetworkContext& context, nlohmann::ordered_json request, Convert convert, bool resendable = true) {
    TaskSource<T> source;
    context.Call(
        std::move(request),
        [source, convert](const services::protocol::ServerMessage& message) mutable {
            if (!message.ok) {
                source.SetError(message.message, message.code);
                return;
            }
            services::Result<T> value = convert(message.value);
            if (value) {
                source.SetResult(std::move(value).Value());
            } else {
                source.SetError(value.Message());
            }
        },
        resendable);
    return source.GetTask();
}

}  // namespace online::network
