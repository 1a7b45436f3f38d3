#include "shell/frmSplash.h"
#include "platform/runtime/App.h"
#include "shell/frmAbout.h"
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(420, 240);
    // The picture is the window's face: a coloured panel that carries the texts.
    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setGeometry(rect());
    // Painted through the palette: a style sheet would put the window under
    // the style-sheet style for the few milliseconds it stands.
    QPalette face = imgSplash->palette();
    face.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
    face.setColor(QPalette::WindowText, Qt::white);
    imgSplash->setPalette(face);
    imgSplash->setAutoFillBackground(true);
    imgSplash->installEventFilter(this);
    lblTilte = new QLabel(imgSplash);
    lblTilte->setObjectName(QStringLiteral("lblTilte"));
    QFont f = lblTilte->font();
    // Large in the regular weight: a bold face is two more font files read
    // (the Latin and the CJK one) before the first window can show.
    f.setPointSize(24);
    lblTilte->setFont(f);
    lblTilte->setAlignment(Qt::AlignCenter);
    lblStatus = new QLabel(QStringLiteral("系统正在初始化，请稍候..."), imgSplash);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(imgSplash);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignRight);
    lblSoftCorp = new QLabel(imgSplash);
    lblSoftCorp->setObjectName(QStringLiteral("lblSoftCorp"));
    picSplash = new QWidget(imgSplash);
    picSplash->setObjectName(QStringLiteral("picSplash"));
    auto* lay = new QVBoxLayout(imgSplash);
    lay->addStretch();
    lay->addWidget(lblTilte);
    lay->addWidget(lblStatus);
    lay->addStretch();
    auto* foot = new QHBoxLayout;
    foot->addWidget(lblSoftCorp);
    foot->addStretch();
    foot->addWidget(lblVersion);
    lay->addLayout(foot);
    Form_Load();
}

void frmSplash::Form_Load()
{
    // Every step stands alone: a part that cannot be shown is left out.
    QCoreApplication::processEvents();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect screen = s->geometry();
        const int left = int(std::nearbyint(double(screen.width() - width()))) / 2;
        const int top = int((screen.height() - height()) / 2.0);
        move(screen.left() + left, screen.top() + top);
    }
    imgSplash->update();
    lblTilte->setText(rt::App().Title);
    lblVersion->setText(AppVersionText());
    lblSoftCorp->setText(QStringLiteral("Pelvarin 版权所有"));
    picSplash->hide();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgSplash && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
