#pragma once

#include "CNonCopyable.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QString>
#include <QWidget>

// Declares a value of the holder: its getter (the name), its setter (Set + the name)
// and the member behind them.
#define KEST_STYLE_VALUE(Type, Name) \
public: \
    Type Name() const { return m_##Name; } \
    void Set##Name(const Type& value) { m_##Name = value; } \
\
private: \
    Type m_##Name;

// The colours and picture paths that code, rather than style-sheet rules, needs (the
// icon of a table cell, the picture of a toast). A hidden widget whose properties the
// application style sheet fills through a rule for this type, for example
//     CStyleConfig { qproperty-iconVolNormal: ":/skin/default/img/table/vol_normal.png"; }
// so that a skin changes them together with its other rules. Until a sheet gives a value,
// a colour is invalid and a path empty; a new application sheet replaces every value, and
// one that no longer names a property leaves it unset again.
//
// One instance, created on first use, never shown and never destroyed. GUI thread only.
class KESTWIDGET_EXPORT CStyleConfig : public QWidget, public CNonCopyable
{
    Q_OBJECT
    Q_PROPERTY(QColor mainBGColor READ MainBGColor WRITE SetMainBGColor STORED true)
    Q_PROPERTY(QColor tradeBGColor READ TradeBGColor WRITE SetTradeBGColor STORED true)
    Q_PROPERTY(QColor prePostMinBGColor READ PrePostMinBGColor WRITE SetPrePostMinBGColor STORED true)
    Q_PROPERTY(QColor webPageBGColor READ WebPageBGColor WRITE SetWebPageBGColor STORED true)
    Q_PROPERTY(QString iconToastSuccess READ IconToastSuccess WRITE SetIconToastSuccess STORED true)
    Q_PROPERTY(QString iconToastFail READ IconToastFail WRITE SetIconToastFail STORED true)
    Q_PROPERTY(QColor tableRowHover READ TableRowHover WRITE SetTableRowHover STORED true)
    Q_PROPERTY(QColor tableRowSelected READ TableRowSelected WRITE SetTableRowSelected STORED true)
    Q_PROPERTY(QColor tableCellHover READ TableCellHover WRITE SetTableCellHover STORED true)
    Q_PROPERTY(QColor tableCellPressed READ TableCellPressed WRITE SetTableCellPressed STORED true)
    Q_PROPERTY(QColor tableFontColor READ TableFontColor WRITE SetTableFontColor STORED true)
    Q_PROPERTY(QColor lossPriceFontColor READ LossPriceFontColor WRITE SetLossPriceFontColor STORED true)
    Q_PROPERTY(QColor associatedOrderLine READ AssociatedOrderLine WRITE SetAssociatedOrderLine STORED true)
    Q_PROPERTY(QString iconVolNormal READ IconVolNormal WRITE SetIconVolNormal STORED true)
    Q_PROPERTY(QString redupIconVolUp READ RedupIconVolUp WRITE SetRedupIconVolUp STORED true)
    Q_PROPERTY(QString redupIconVolDown READ RedupIconVolDown WRITE SetRedupIconVolDown STORED true)
    Q_PROPERTY(QString greenupIconVolUp READ GreenupIconVolUp WRITE SetGreenupIconVolUp STORED true)
    Q_PROPERTY(QString greenupIconVolDown READ GreenupIconVolDown WRITE SetGreenupIconVolDown STORED true)
    Q_PROPERTY(QString iconRevoke READ IconRevoke WRITE SetIconRevoke STORED true)
    Q_PROPERTY(QString iconView READ IconView WRITE SetIconView STORED true)
    Q_PROPERTY(QString iconSubscribe READ IconSubscribe WRITE SetIconSubscribe STORED true)
    Q_PROPERTY(QString iconRecall READ IconRecall WRITE SetIconRecall STORED true)
    Q_PROPERTY(QString iconDetails READ IconDetails WRITE SetIconDetails STORED true)
    Q_PROPERTY(QString iconRightMenuSel READ IconRightMenuSel WRITE SetIconRightMenuSel STORED true)
    Q_PROPERTY(QString iconRightsNormal READ IconRightsNormal WRITE SetIconRightsNormal STORED true)
    Q_PROPERTY(QString iconRightsHover READ IconRightsHover WRITE SetIconRightsHover STORED true)
    Q_PROPERTY(QString iconContractUS READ IconContractUS WRITE SetIconContractUS STORED true)
    Q_PROPERTY(QString iconContractHK READ IconContractHK WRITE SetIconContractHK STORED true)
    Q_PROPERTY(QString iconContractSH READ IconContractSH WRITE SetIconContractSH STORED true)
    Q_PROPERTY(QString iconContractSZ READ IconContractSZ WRITE SetIconContractSZ STORED true)
    Q_PROPERTY(QString iconContractFU READ IconContractFU WRITE SetIconContractFU STORED true)
    Q_PROPERTY(QString iconContractCFD READ IconContractCFD WRITE SetIconContractCFD STORED true)

public:
    static CStyleConfig* GetInstance();

    KEST_STYLE_VALUE(QColor, MainBGColor)
    KEST_STYLE_VALUE(QColor, TradeBGColor)
    KEST_STYLE_VALUE(QColor, PrePostMinBGColor)
    KEST_STYLE_VALUE(QColor, WebPageBGColor)
    KEST_STYLE_VALUE(QString, IconToastSuccess)
    KEST_STYLE_VALUE(QString, IconToastFail)
    KEST_STYLE_VALUE(QColor, TableRowHover)
    KEST_STYLE_VALUE(QColor, TableRowSelected)
    KEST_STYLE_VALUE(QColor, TableCellHover)
    KEST_STYLE_VALUE(QColor, TableCellPressed)
    KEST_STYLE_VALUE(QColor, TableFontColor)
    KEST_STYLE_VALUE(QColor, LossPriceFontColor)
    KEST_STYLE_VALUE(QColor, AssociatedOrderLine)
    KEST_STYLE_VALUE(QString, IconVolNormal)
    KEST_STYLE_VALUE(QString, RedupIconVolUp)
    KEST_STYLE_VALUE(QString, RedupIconVolDown)
    KEST_STYLE_VALUE(QString, GreenupIconVolUp)
    KEST_STYLE_VALUE(QString, GreenupIconVolDown)
    KEST_STYLE_VALUE(QString, IconRevoke)
    KEST_STYLE_VALUE(QString, IconView)
    KEST_STYLE_VALUE(QString, IconSubscribe)
    KEST_STYLE_VALUE(QString, IconRecall)
    KEST_STYLE_VALUE(QString, IconDetails)
    KEST_STYLE_VALUE(QString, IconRightMenuSel)
    KEST_STYLE_VALUE(QString, IconRightsNormal)
    KEST_STYLE_VALUE(QString, IconRightsHover)
    KEST_STYLE_VALUE(QString, IconContractUS)
    KEST_STYLE_VALUE(QString, IconContractHK)
    KEST_STYLE_VALUE(QString, IconContractSH)
    KEST_STYLE_VALUE(QString, IconContractSZ)
    KEST_STYLE_VALUE(QString, IconContractFU)
    KEST_STYLE_VALUE(QString, IconContractCFD)

protected:
    void changeEvent(QEvent* event) override;

private:
    CStyleConfig();
    ~CStyleConfig() override;

    // Every value back to unset, then the current sheet's values.
    void Reapply();

    bool m_reapplying = false;
};

#undef KEST_STYLE_VALUE
