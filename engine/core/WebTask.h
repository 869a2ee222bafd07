#pragma once
// Awaitable form of a web GET: the task completes on the main thread with the result.
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/web/WebClient.h"

namespace engine {

inline Task<WebResult> GetAsync(Engine& engine, WebRequest request) {
    TaskCompletionSource<WebResult> tcs(&engine.dispatcher());
    engine.web().Get(std::move(request), [tcs](WebResult r) { tcs.SetResult(std::move(r)); });
    return tcs.GetTask();
}

}  // namespace engine
