/*
 * Wraps a QFont so that callers can set and read its attributes through enumerations and
 * std::string instead of Qt types. Setters and getters cast straight between the enumerations here
 * and QFont's, so the numeric values must stay equal to QFont's. The QFont is the only state:
 * nothing is cached, and a change made through GetFont shows in the getters and in later
 * measurements.
 */
#pragma once

#include "VornQtGDITextEncoding.h"
#include "vornqtuicomponent_export.h"

#include <QFont>

#include <string>

// Font enumerations: the values are QFont's own and go to it unchanged.
enum VornQtGDIFontStyle
{
    VornQtGDIFontStyleNormal = QFont::StyleNormal,
    VornQtGDIFontStyleItalic = QFont::StyleItalic,
    VornQtGDIFontStyleOblique = QFont::StyleOblique,
};

// Some names share a value in QFont, such as Helvetica and SansSerif or Times and Serif, so they
// compare equal and cannot both be cases of one switch.
enum VornQtGDIFontStyleHint
{
    VornQtGDIFontStyleHintHelvetica = QFont::Helvetica,
    VornQtGDIFontStyleHintSansSerif = QFont::SansSerif,
    VornQtGDIFontStyleHintTimes = QFont::Times,
    VornQtGDIFontStyleHintSerif = QFont::Serif,
    VornQtGDIFontStyleHintCourier = QFont::Courier,
    VornQtGDIFontStyleHintTypeWriter = QFont::TypeWriter,
    VornQtGDIFontStyleHintOldEnglish = QFont::OldEnglish,
    VornQtGDIFontStyleHintDecorative = QFont::Decorative,
    VornQtGDIFontStyleHintSystem = QFont::System,
    VornQtGDIFontStyleHintAnyStyle = QFont::AnyStyle,
    VornQtGDIFontStyleHintCursive = QFont::Cursive,
    VornQtGDIFontStyleHintMonospace = QFont::Monospace,
    VornQtGDIFontStyleHintFantasy = QFont::Fantasy,
};

// The values are separate bits, and QFont can hold several at once, so a strategy read back may
// equal none of the names; test it with a mask.
enum VornQtGDIFontStyleStrategy
{
    VornQtGDIFontStyleStrategyPreferDefault = QFont::PreferDefault,
    VornQtGDIFontStyleStrategyPreferBitmap = QFont::PreferBitmap,
    VornQtGDIFontStyleStrategyPreferDevice = QFont::PreferDevice,
    VornQtGDIFontStyleStrategyPreferOutline = QFont::PreferOutline,
    VornQtGDIFontStyleStrategyForceOutline = QFont::ForceOutline,
    VornQtGDIFontStyleStrategyPreferMatch = QFont::PreferMatch,
    VornQtGDIFontStyleStrategyPreferQuality = QFont::PreferQuality,
    VornQtGDIFontStyleStrategyPreferAntialias = QFont::PreferAntialias,
    VornQtGDIFontStyleStrategyNoAntialias = QFont::NoAntialias,
    // This one and the next are plain numbers rather than QFont names, so the compiler does not
    // tie them to QFont; they still go to it unchanged by the cast.
    VornQtGDIFontStyleStrategyOpenGLCompatible = 0x0200,
    VornQtGDIFontStyleStrategyForceIntegerMetrics = 0x0400,
    VornQtGDIFontStyleStrategyNoSubpixelAntialias = QFont::NoSubpixelAntialias,
    VornQtGDIFontStyleStrategyPreferNoShaping = QFont::PreferNoShaping,
    VornQtGDIFontStyleStrategyNoFontMerging = QFont::NoFontMerging,
};

enum VornQtGDIFontCapitalization
{
    VornQtGDIFontCapitalizationMixedCase = QFont::MixedCase,
    VornQtGDIFontCapitalizationAllUppercase = QFont::AllUppercase,
    VornQtGDIFontCapitalizationAllLowercase = QFont::AllLowercase,
    VornQtGDIFontCapitalizationSmallCaps = QFont::SmallCaps,
    VornQtGDIFontCapitalizationCapitalize = QFont::Capitalize,
};

// Says how the number given to setLetterSpacing is read: as a percentage of the normal advance or
// as pixels added to it.
enum VornQtGDIFontSpacingType
{
    VornQtGDIFontSpacingTypePercentageSpacing = QFont::PercentageSpacing,
    VornQtGDIFontSpacingTypeAbsoluteSpacing = QFont::AbsoluteSpacing,
};

// Governs how far glyph outlines are fitted to the pixel grid; a preference only, which the
// platform's font engine may not follow.
enum VornQtGDIFontHintingPreference
{
    VornQtGDIFontHintingPreferenceDefault = QFont::PreferDefaultHinting,
    VornQtGDIFontHintingPreferenceNo = QFont::PreferNoHinting,
    VornQtGDIFontHintingPreferenceVertical = QFont::PreferVerticalHinting,
    VornQtGDIFontHintingPreferenceFull = QFont::PreferFullHinting,
};

// A QFont held by value, with its attributes reachable in std::string terms.
class VORNQTUICOMPONENT_EXPORT VornQtGDIFont
{
public:
    // A default QFont takes the application's default font as it is at construction, so a later
    // change of that default does not reach this object.
    VornQtGDIFont() = default;

    // Gives direct access to the held font; the reference is good only as long as this object
    // lives.
    QFont& GetFont() { return font; }
    const QFont& GetFont() const { return font; }

    double GetFontHeight() const;
    // Advance width of the decoded text; every type but UTF-8 decodes as the local
    // 8-bit form, which in this library is UTF-8 as well.
    double GetStringWidth(const std::string& text, VornQtGDITextEncodedType type) const;

    // The family asked for, which can differ from the one the system finds and draws with.
    std::string family() const;
    void setFamily(const std::string& family);
    std::string styleName() const;
    // A style name takes part in font matching in place of style and weight, so setting those
    // afterwards may not change what is drawn.
    void setStyleName(const std::string& styleName);
    // Point and pixel size exclude each other: setting one makes the getters of the other return
    // -1. Check for -1 before computing with either.
    int pointSize() const { return font.pointSize(); }
    void setPointSize(int size) { font.setPointSize(size); }
    double pointSizeF() const { return font.pointSizeF(); }
    void setPointSizeF(double size) { font.setPointSizeF(size); }
    int pixelSize() const { return font.pixelSize(); }
    void setPixelSize(int size) { font.setPixelSize(size); }
    // On QFont's own scale, the same one that bold() and setBold() compare and set with its named
    // weights.
    int weight() const { return font.weight(); }
    void setWeight(int weight) { font.setWeight(weight); }
    // Anything heavier than Medium counts, so a DemiBold font is bold as well.
    bool bold() const { return font.weight() > QFont::Medium; }
    // Overwrites the weight: switching bold on and off again turns a Light font into a Normal one.
    void setBold(bool enable) { font.setWeight(enable ? QFont::Bold : QFont::Normal); }
    VornQtGDIFontStyle style() const { return static_cast<VornQtGDIFontStyle>(font.style()); }
    void setStyle(VornQtGDIFontStyle style) { font.setStyle(static_cast<QFont::Style>(style)); }
    // Oblique counts as italic here; use style() to tell them apart.
    bool italic() const { return font.style() != QFont::StyleNormal; }
    // Turning italic off also clears an oblique style.
    void setItalic(bool enable) { font.setStyle(enable ? QFont::StyleItalic : QFont::StyleNormal); }
    VornQtGDIFontStyleHint styleHint() const { return static_cast<VornQtGDIFontStyleHint>(font.styleHint()); }
    void setStyleHint(VornQtGDIFontStyleHint hint,
                      VornQtGDIFontStyleStrategy strategy = VornQtGDIFontStyleStrategyPreferDefault);
    VornQtGDIFontStyleStrategy styleStrategy() const
    {
        return static_cast<VornQtGDIFontStyleStrategy>(font.styleStrategy());
    }
    // Replaces the whole strategy, so flags to be kept must be passed again; the style hint is
    // left as it was.
    void setStyleStrategy(VornQtGDIFontStyleStrategy strategy)
    {
        font.setStyleStrategy(static_cast<QFont::StyleStrategy>(strategy));
    }
    VornQtGDIFontCapitalization capitalization() const
    {
        return static_cast<VornQtGDIFontCapitalization>(font.capitalization());
    }
    void setCapitalization(VornQtGDIFontCapitalization caps)
    {
        font.setCapitalization(static_cast<QFont::Capitalization>(caps));
    }
    VornQtGDIFontHintingPreference hintingPreference() const
    {
        return static_cast<VornQtGDIFontHintingPreference>(font.hintingPreference());
    }
    void setHintingPreference(VornQtGDIFontHintingPreference preference)
    {
        font.setHintingPreference(static_cast<QFont::HintingPreference>(preference));
    }
    // Meaningful only together with letterSpacingType(): the same number is a percentage under one
    // type and pixels under the other.
    double letterSpacing() const { return font.letterSpacing(); }
    VornQtGDIFontSpacingType letterSpacingType() const
    {
        return static_cast<VornQtGDIFontSpacingType>(font.letterSpacingType());
    }
    // With percentage spacing 100 leaves the text as it is and 200 doubles each advance; with
    // absolute spacing 2 adds two pixels after each letter.
    void setLetterSpacing(VornQtGDIFontSpacingType type, double spacing)
    {
        font.setLetterSpacing(static_cast<QFont::SpacingType>(type), spacing);
    }
    // Extra pixels between words, on top of the normal gap; unlike letter spacing it has no
    // percentage form.
    double wordSpacing() const { return font.wordSpacing(); }
    void setWordSpacing(double spacing) { font.setWordSpacing(spacing); }
    int stretch() const { return font.stretch(); }
    // A percentage of the normal glyph width: 150 asks for glyphs one and a half times as wide.
    void setStretch(int factor) { font.setStretch(factor); }
    bool fixedPitch() const { return font.fixedPitch(); }
    void setFixedPitch(bool enable) { font.setFixedPitch(enable); }
    bool kerning() const { return font.kerning(); }
    void setKerning(bool enable) { font.setKerning(enable); }
    bool underline() const { return font.underline(); }
    void setUnderline(bool enable) { font.setUnderline(enable); }
    bool overline() const { return font.overline(); }
    void setOverline(bool enable) { font.setOverline(enable); }
    bool strikeOut() const { return font.strikeOut(); }
    void setStrikeOut(bool enable) { font.setStrikeOut(enable); }

private:
    // Held by value, so copying a VornQtGDIFont gives an independent font; QFont shares its data
    // until one copy is changed.
    QFont font;
};
