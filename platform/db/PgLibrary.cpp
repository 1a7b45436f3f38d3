#include "platform/db/PgLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace db::detail {

#define VELBO_PG_DEFINE(name) decltype(&::name) name = nullptr;
VELBO_PG_FUNCTIONS(VELBO_PG_DEFINE)
#undef VELBO_PG_DEFINE

namespace {

std::mutex& libraryLock()
{
    static std::mutex m;
    return m;
}

QByteArray& libraryFile()
{
    static QByteArray file = QByteArrayLiteral("libpq.so.5");
    return file;
}

bool loaded = false; // under libraryLock

QString cannotLoad(const QByteArray& file, const QString& why)
{
    return QStringLiteral("无法加载PostgreSQL客户端库libpq（%1）：%2。网络版需要这个库，请安装软件包libpq5。")
        .arg(QString::fromLocal8Bit(file), why);
}

} // namespace

bool LoadPgLibrary(QString* err)
{
    const std::lock_guard guard(libraryLock());
    if (loaded) return true;
    const QByteArray file = libraryFile();
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        *err = cannotLoad(file, why ? QString::fromLocal8Bit(why).trimmed() : QStringLiteral("找不到文件"));
        return false;
    }
    // Every function found, or none kept. A process that has libpq already
    // (a tool linked with it, which may wrap some of its functions) is served
    // by the functions it sees; the program itself has none and takes the
    // loaded library's.
    QByteArray missing;
#define VELBO_PG_FIND(name)                                                         \
    if (missing.isEmpty()) {                                                        \
        void* found = dlsym(RTLD_DEFAULT, #name);                                   \
        if (!found) found = dlsym(handle, #name);                                   \
        name = reinterpret_cast<decltype(&::name)>(found);                          \
        if (!name) missing = #name;                                                 \
    }
    VELBO_PG_FUNCTIONS(VELBO_PG_FIND)
#undef VELBO_PG_FIND
    if (!missing.isEmpty()) {
#define VELBO_PG_RESET(name) name = nullptr;
        VELBO_PG_FUNCTIONS(VELBO_PG_RESET)
#undef VELBO_PG_RESET
        dlclose(handle);
        *err = cannotLoad(file, QStringLiteral("库中没有函数%1（需要14版或更新的libpq）").arg(QString::fromLatin1(missing)));
        return false;
    }
    loaded = true; // the handle stays open for the rest of the run
    return true;
}

void SetPgLibraryFile(const QByteArray& file)
{
    const std::lock_guard guard(libraryLock());
    libraryFile() = file;
}

} // namespace db::detail
