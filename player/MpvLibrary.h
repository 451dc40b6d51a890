#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <QtGlobal>

// The libmpv functions the player uses, in one list: each becomes a member of the same name.
#define CUEWRIGHT_MPV_FUNCTIONS(F)            \
    F(mpv_create)                             \
    F(mpv_set_option_string)                  \
    F(mpv_initialize)                         \
    F(mpv_terminate_destroy)                  \
    F(mpv_error_string)                       \
    F(mpv_observe_property)                   \
    F(mpv_set_wakeup_callback)                \
    F(mpv_wait_event)                         \
    F(mpv_command_async)                      \
    F(mpv_command_node_async)                 \
    F(mpv_set_property_async)                 \
    F(mpv_get_property_async)                 \
    F(mpv_request_log_messages)               \
    F(mpv_render_context_create)              \
    F(mpv_render_context_set_update_callback) \
    F(mpv_render_context_update)              \
    F(mpv_render_context_render)              \
    F(mpv_render_context_free)

// libmpv, loaded when the first video opens rather than linked, so that the program starts and
// idles without mpv's large tree of libraries in memory. The library stays loaded once loaded.
struct MpvLibrary {
#define CUEWRIGHT_MPV_MEMBER(name) decltype(&::name) name = nullptr;
    CUEWRIGHT_MPV_FUNCTIONS(CUEWRIGHT_MPV_MEMBER)
#undef CUEWRIGHT_MPV_MEMBER

    // Loads the library of this name (a file name or a path) and finds every function;
    // throws Failure saying, in the user's words, why it cannot.
    static MpvLibrary load(const char* name);
};

// The library of the client API the program is built with.
#ifdef Q_OS_WIN
inline constexpr const char* MpvLibraryName = "libmpv-2.dll";
#else
inline constexpr const char* MpvLibraryName = "libmpv.so.2";
#endif
