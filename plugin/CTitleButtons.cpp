/*
 * Creates the three window buttons once and rebuilds the row from the current flags. A change of
 * flags goes through relayout, which empties the layout, adds the wanted buttons back in a fixed
 * order and fits the widget to them. The buttons stay in m_buttons while hidden, so their
 * connections and object names survive a rebuild. Clicks are passed on as signals; no window is
 * touched here.
 */
#include "CTitleButtons.h"

#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>

namespace {

constexpr int kButtonSpacing = 10;

} // namespace

CTitleButtons::CTitleButtons(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The buttons must exist before relayout, because addButton looks them up in m_buttons.
    initButtons();
    relayout();
}

void CTitleButtons::SetButtonFlags(EButtonFlags flags)
{
    m_flags = flags;
    relayout();
}

void CTitleButtons::SwitchExpandOrNarrow(bool expand)
{
    // The lookup works even while the button is hidden, since initButtons has stored all three.
    QPushButton* button = m_buttons.at(EButtonFlags_Max);
    button->setObjectName(expand ? QStringLiteral("expandBtn") : QStringLiteral("narrowBtn"));
    // Qt does not match the style sheet again by itself when an object name changes.
    KestPluginStyle::Repolish(button);
}

void CTitleButtons::initButtons()
{
    struct Entry
    {
        EButtonFlags flag;
        const char* name;
        void (CTitleButtons::*signal)();
    };
    static const Entry entries[] = {
        {EButtonFlags_Min, "minBtn", &CTitleButtons::SigMinimized},
        {EButtonFlags_Max, "expandBtn", &CTitleButtons::SigMaximized},
        {EButtonFlags_Close, "closeBtn", &CTitleButtons::SigClose},
    };
    for (const Entry& entry : entries) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(entry.name));
        // Window buttons never take the keyboard focus, so Return in a dialog cannot close it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, entry.signal);
        // Hidden until addButton shows it, so a button left out by the flags does not float over
        // the row.
        button->hide();
        m_buttons[entry.flag] = button;
    }
}

void CTitleButtons::clearButtons()
{
    // takeAt gives up the layout item only: the item is deleted, while the button remains a child
    // of this widget for reuse.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
}

void CTitleButtons::addButton(EButtonFlags flag)
{
    const auto found = m_buttons.find(flag);
    // With flags Min | Close, which is 5, the test for Max is 5 & 2 = 0 and that button stays
    // hidden.
    if (found == m_buttons.end() || !(m_flags & flag))
        return;
    QPushButton* button = found->second;
    button->setProperty("systemMode", QStringLiteral("WIN"));
    KestPluginStyle::Repolish(button);
    m_layout->addWidget(button);
    button->show();
}

void CTitleButtons::relayout()
{
    clearButtons();
    m_layout->setSpacing(kButtonSpacing);
    for (EButtonFlags flag : {EButtonFlags_Min, EButtonFlags_Max, EButtonFlags_Close})
        addButton(flag);
    // Read after the buttons are placed, so the fixed size follows their number: two buttons have
    // one gap of 10 between them.
    setFixedSize(sizeHint());
}
