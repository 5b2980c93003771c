#include "RecordToast.h"

#include "CStyleConfig.h"
#include "CToast.h"

#include <QWidget>

void ShowRecordToast(QWidget* over, bool success, const QString& text, const QString& objectName, QWidget* owner)
{
    constexpr int kSeconds = 3;
    auto* toast = new CToast(owner);
    toast->setObjectName(objectName);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    toast->SetIcon(success ? style->IconToastSuccess() : style->IconToastFail());
    toast->SetText(text);
    toast->adjustSize();
    toast->move(over->mapToGlobal(over->rect().center()) - toast->rect().center());
    toast->ShowFor(kSeconds);
}
