/*
 * Builds errors with their standard texts and keeps the one current-error record. Raise throws an
 * Error, whose constructor takes an empty description from ErrorText; a number without a case
 * there gets the general text. A handler copies the caught error into the object that Err returns,
 * where it stays until the next Set or Clear.
 */
#include "platform/runtime/Error.h"

namespace rt {

Error::Error(int number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
    if (m_description.isEmpty())
        m_description = ErrorText(number);
    // Built last, once the description is settled, and kept as a member so that the pointer what()
    // returns lives as long as the error.
    m_what = QStringLiteral("Err(%1): %2").arg(m_number).arg(m_description).toUtf8();
}

QString ErrorText(int number)
{
    switch (number) {
    case errNone: return {};
    case errInvalidCall: return QStringLiteral("无效的过程调用或参数");
    case errOverflow: return QStringLiteral("溢出");
    case errSubscript: return QStringLiteral("下标越界");
    case errDivByZero: return QStringLiteral("除数为零");
    case errTypeMismatch: return QStringLiteral("类型不匹配");
    case errFileNotFound: return QStringLiteral("文件未找到");
    case errObjectRequired: return QStringLiteral("要求对象");
    case errInvalidPropertyValue: return QStringLiteral("无效的属性值");
    case errBadIndex: return QStringLiteral("无效的属性数组索引");
    case errNoCurrentRecord: return QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除，所需的操作要求一个当前的记录。");
    case errItemNotFound: return QStringLiteral("在对应所需名称或序数的集合中，未找到项目。");
    case errObjectClosed: return QStringLiteral("对象关闭时，不允许操作。");
    case errObjectNotSet: return QStringLiteral("对象变量或 With 块变量未设置");
    case errIndexOutOfBounds: return QStringLiteral("索引越界");
    case errControlRemoved: return QStringLiteral("控件已被删除");
    case errElementNotFound: return QStringLiteral("找不到元素");
    case errKeyNotUnique: return QStringLiteral("关键字在集合中不唯一");
    case errDatabase: return QStringLiteral("数据库操作失败");
    default: return QStringLiteral("应用程序定义的错误或对象定义的错误");
    }
}

void Raise(int number, const QString& description, const QString& source)
{
    throw Error(number, description, source);
}

void ErrObject::Clear()
{
    Number = 0;
    Description.clear();
    Source.clear();
}

void ErrObject::Set(const Error& e)
{
    Number = e.number();
    Description = e.description();
    Source = e.source();
}

void ErrObject::Set(const std::exception& e)
{
    // A handler that caught std::exception& lands here even for an Error; the cast brings back its
    // real number, and *re selects the other overload, so this does not call itself.
    if (auto* re = dynamic_cast<const Error*>(&e)) {
        Set(*re);
        return;
    }
    Number = errInvalidCall;
    Description = QString::fromLocal8Bit(e.what());
    Source.clear();
}

ErrObject& Err()
{
    static ErrObject err;
    return err;
}

} // namespace rt
