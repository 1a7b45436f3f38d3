#include "shell/frmSplash.h"
#include "platform/runtime/App.h"
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(420, 240);
    setStyleSheet(QStringLiteral("frmSplash { background: #1f4e79; } QLabel { color: white; }"));
    auto* title = new QLabel(rt::App().Title, this);
    QFont f = title->font();
    f.setPointSize(22);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(QStringLiteral("正在初始化，请稍候……"), this);
    hint->setAlignment(Qt::AlignCenter);
    auto* ver = new QLabel(QStringLiteral("Ver %1.%2.%3").arg(rt::App().Major).arg(rt::App().Minor).arg(rt::App().Revision), this);
    ver->setAlignment(Qt::AlignRight);
    auto* lay = new QVBoxLayout(this);
    lay->addStretch();
    lay->addWidget(title);
    lay->addWidget(hint);
    lay->addStretch();
    lay->addWidget(ver);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
