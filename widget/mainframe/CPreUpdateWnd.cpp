/*
 * Shows the new version, its description and two buttons, and runs the hand-over when the user
 * agrees. The constructor builds the layout and fills the texts from the update manager; SltUpdate
 * checks again, starts the updater and records the outcome in m_handedOver. SigClose asks the
 * surrounding dialog to close, after either a hand-over or "以后再说", so the flag is what tells the
 * two apart.
 */
#include "CPreUpdateWnd.h"

#include "CBaseTextEdit.h"
#include "CGetKestorInfo.h"
#include "CPreUpdateMgr.h"
#include "CUpdateManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPreUpdateWnd::CPreUpdateWnd(QWidget* parent, CPreUpdateMgr* manager)
    : QWidget(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("CPreUpdateWnd"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);

    auto* mainVerLayout = new QVBoxLayout(this);
    mainVerLayout->setObjectName(QStringLiteral("mainVerLayout"));
    mainVerLayout->setSpacing(0);
    // No margins here, so that the separator line spans the full width; the blocks above and below
    // it bring their own margins.
    mainVerLayout->setContentsMargins(0, 0, 0, 0);

    auto* verLayout = new QVBoxLayout;
    verLayout->setObjectName(QStringLiteral("verLayout"));
    verLayout->setSpacing(10);
    verLayout->setContentsMargins(25, 20, 25, 50);
    m_versionLbe = new QLabel(this);
    m_versionLbe->setObjectName(QStringLiteral("versionLbe"));
    verLayout->addWidget(m_versionLbe);
    auto* horLayout1 = new QHBoxLayout;
    horLayout1->setObjectName(QStringLiteral("horLayout_1"));
    horLayout1->setSpacing(20);
    m_descText = new CBaseTextEdit(this);
    m_descText->setObjectName(QStringLiteral("descText"));
    // Aligned to the top, so the text keeps its own height instead of being stretched to the
    // row's.
    horLayout1->addWidget(m_descText, 0, Qt::AlignTop);
    m_logoLbe = new QLabel(this);
    m_logoLbe->setObjectName(QStringLiteral("logoLbe"));
    horLayout1->addWidget(m_logoLbe);
    verLayout->addLayout(horLayout1);
    mainVerLayout->addLayout(verLayout);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainVerLayout->addWidget(line);

    auto* horLayout2 = new QHBoxLayout;
    horLayout2->setObjectName(QStringLiteral("horLayout_2"));
    horLayout2->setSpacing(0);
    horLayout2->setContentsMargins(25, 10, 20, 10);
    m_tipLbe = new QLabel(this);
    m_tipLbe->setObjectName(QStringLiteral("tipLbe"));
    horLayout2->addWidget(m_tipLbe);
    auto* horLayout3 = new QHBoxLayout;
    horLayout3->setObjectName(QStringLiteral("horLayout_3"));
    horLayout3->setSpacing(10);
    m_updateBtn = new QPushButton(QStringLiteral("立即更新"), this);
    m_updateBtn->setObjectName(QStringLiteral("updateBtn"));
    m_cancelBtn = new QPushButton(QStringLiteral("以后再说"), this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    horLayout3->addWidget(m_updateBtn);
    horLayout3->addWidget(m_cancelBtn);
    horLayout2->addLayout(horLayout3);
    mainVerLayout->addLayout(horLayout2);

    connect(m_updateBtn, &QPushButton::clicked, this, &CPreUpdateWnd::SltUpdate);
    // Signal to signal: putting the update off closes the prompt and leaves m_handedOver false.
    connect(m_cancelBtn, &QPushButton::clicked, this, &CPreUpdateWnd::SigClose);

    // The texts are read only once, here, so the manager must have checked for updates before the
    // prompt is built.
    CUpdateManager* updates = m_manager ? m_manager->UpdateManager() : CUpdateManager::GetInstance();
    m_versionLbe->setText(QStringLiteral("发现新版本%1").arg(updates->GetNewVersionStr()));
    m_descText->SetTextBlockFormat(QStringLiteral("%1").arg(updates->GetNewVersionDesc()), 0, 6);
    m_tipLbe->setText(QStringLiteral("当前版本为%1，是否更新到新版本？")
                          .arg(QString::fromStdString(CGetKestorInfo::GetInstance()->Getm_version())));
}

CPreUpdateWnd::~CPreUpdateWnd() = default;

void CPreUpdateWnd::SltUpdate()
{
    // This constructor does not check for updates; the default one would, and the check below
    // would then be a second one.
    CPreUpdateMgr own(CUpdateManager::GetInstance());
    CPreUpdateMgr* manager = m_manager ? m_manager : &own;
    // The answer may have changed while the prompt was open.
    manager->UpdateManager()->CheckUpdate();
    // Stored before SigClose, because the dialog's caller reads it once the dialog has closed.
    // After a failure StartUpdate has already told the user, and the prompt stays open for another
    // try.
    m_handedOver = manager->StartUpdate();
    if (m_handedOver)
        emit SigClose();
}
