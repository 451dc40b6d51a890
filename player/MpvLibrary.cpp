/*
 * Resolves libmpv's functions by name at run time; the caller gets a complete table or a Failure,
 * never a partly filled one.
 */
#include "player/MpvLibrary.h"

#include <QLibrary>
#include <type_traits>

#include "common/Errors.h"

// The major version is in the upper 16 bits: 0x20001 >> 16 gives 2.
static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "MpvLibraryName names the library of client API 2");

MpvLibrary MpvLibrary::load(const char* name)
{
    // Destroying a QLibrary does not unload it, so the pointers outlive this local.
    QLibrary library(QString::fromUtf8(name));
    if (!library.load())
        throw Failure(
            QStringLiteral(u"无法加载播放引擎 %1：%2").arg(library.fileName(), library.errorString()));
    MpvLibrary functions;
    const auto find = [&library](auto& function, const char* symbol) {
        // The auto& parameter makes decltype a reference, which must be stripped to name the
        // pointer type.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(symbol));
        if (!function)
            throw Failure(QStringLiteral(u"播放引擎 %1 缺少 %2，版本不对")
                              .arg(library.fileName(), QLatin1String(symbol)));
    };
#define CUEWRIGHT_MPV_FIND(symbol) find(functions.symbol, #symbol);
    CUEWRIGHT_MPV_FUNCTIONS(CUEWRIGHT_MPV_FIND)
#undef CUEWRIGHT_MPV_FIND
    return functions;
}
