/*
 * Checks that the CStyleConfig singleton takes its values from the application's style sheet and
 * loses them when the sheet no longer names them. The tests walk the class's meta-object, write a
 * sheet of qproperty lines with a distinct value for each property, set it on qApp and compare
 * what the holder then returns. The last test applies the default skin instead and loads its
 * pictures. Holder and sheet are shared by the whole process, so the fixture clears the sheet
 * after each test.
 */
#include "CStyleConfig.h"
#include "CStyleSheet.h"

#include <QApplication>
#include <QMetaProperty>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The holder's own properties, in declaration order.
QList<QMetaProperty> Properties()
{
    QList<QMetaProperty> properties;
    const QMetaObject& meta = CStyleConfig::staticMetaObject;
    // Starting at propertyOffset() leaves out inherited properties such as objectName.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        properties.append(meta.property(i));
    return properties;
}

// A value of the property's type that differs for every property and every seed.
QVariant DistinctValue(const QMetaProperty& property, int index, int seed)
{
    // With 32 properties and seeds 1 and 2 the channels stay within 0 to 255: index 31 with seed 2
    // gives red 219 and green 162. The seed changes red and blue, so a value left from the first
    // sheet is noticed.
    if (property.userType() == QMetaType::QColor)
        return QColor(index * 7 + seed, 255 - index * 3, (seed * 31 + index) % 256);
    // The path need not exist, as it is only compared and never loaded.
    return QStringLiteral(":/test/%1/%2.png").arg(seed).arg(QString::fromLatin1(property.name()));
}

// Writes a value as the style sheet parser expects it. Colours become #rrggbb, which loses nothing
// because the test colours are opaque; paths are quoted because of their colon and slashes.
QString SheetValue(const QVariant& value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>().name();
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

// A sheet with other rules and one CStyleConfig rule naming the chosen properties.
QString Sheet(const QList<std::pair<QByteArray, QVariant>>& values)
{
    // The QLabel rule shows that unrelated rules do no harm. For mainBGColor, index 0 with seed 1,
    // the line added below is "qproperty-mainBGColor: #01ff1f;".
    QString sheet = QStringLiteral("QLabel { color: #123456; }\nCStyleConfig {\n");
    for (const auto& [name, value] : values)
        sheet += QStringLiteral("    qproperty-%1: %2;\n").arg(QString::fromLatin1(name), SheetValue(value));
    return sheet + QStringLiteral("}\n");
}

// An unset colour is an invalid QColor, which differs from black; an unset path is an empty
// string.
bool IsUnset(const QVariant& value)
{
    if (value.userType() == QMetaType::QColor)
        return !value.value<QColor>().isValid();
    return value.toString().isEmpty();
}

class StyleConfigTest : public ::testing::Test
{
protected:
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

TEST_F(StyleConfigTest, HasTheThirtyTwoReadWriteStoredProperties)
{
    const QList<QMetaProperty> properties = Properties();
    ASSERT_EQ(properties.size(), 32);
    // First and last name guard the declaration order, on which the indices in the other test
    // rest.
    EXPECT_STREQ(properties.first().name(), "mainBGColor");
    EXPECT_STREQ(properties.last().name(), "iconContractCFD");
    int colours = 0;
    for (const QMetaProperty& property : properties) {
        SCOPED_TRACE(property.name());
        EXPECT_TRUE(property.isReadable() && property.isWritable() && property.isStored());
        EXPECT_TRUE(property.userType() == QMetaType::QColor || property.userType() == QMetaType::QString);
        // The comparison adds 1 for a colour and 0 for a path, so 11 colours leave 21 paths.
        colours += property.userType() == QMetaType::QColor;
    }
    EXPECT_EQ(colours, 11);

    // Getters and setters go by the property's name with a capital.
    CStyleConfig* holder = CStyleConfig::GetInstance();
    holder->SetTradeBGColor(QColor(1, 2, 3));
    holder->SetIconToastFail(QStringLiteral(":/x.png"));
    EXPECT_EQ(holder->property("tradeBGColor").value<QColor>(), QColor(1, 2, 3));
    EXPECT_EQ(holder->IconToastFail(), QStringLiteral(":/x.png"));
}

TEST_F(StyleConfigTest, FollowsTheApplicationSheetAsItChanges)
{
    CStyleConfig* holder = CStyleConfig::GetInstance();
    const QList<QMetaProperty> properties = Properties();

    // Without rules for the holder every value is unset, whatever was there before.
    holder->SetMainBGColor(Qt::red);
    // The value set by hand just before must be gone too, so a new sheet resets the holder even
    // when it has no rule for it.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #654321; }"));
    for (const QMetaProperty& property : properties)
        EXPECT_TRUE(IsUnset(property.read(holder))) << property.name();

    // A sheet applied at run time gives every property.
    QList<std::pair<QByteArray, QVariant>> first;
    for (int i = 0; i < properties.size(); ++i)
        first.append({properties[i].name(), DistinctValue(properties[i], i, 1)});
    qApp->setStyleSheet(Sheet(first));
    for (const auto& [name, value] : first)
        EXPECT_EQ(holder->property(name), value) << name.constData();
    EXPECT_EQ(holder->IconVolNormal(), QStringLiteral(":/test/1/iconVolNormal.png"));

    // A changed sheet: new values for the even properties, the odd ones no longer named.
    QList<std::pair<QByteArray, QVariant>> second;
    // Names indices 0, 2, 4 and so on, 16 of the 32. Seed 2 gives them values that the first sheet
    // did not have.
    for (int i = 0; i < properties.size(); i += 2)
        second.append({properties[i].name(), DistinctValue(properties[i], i, 2)});
    qApp->setStyleSheet(Sheet(second));
    for (int i = 0; i < properties.size(); ++i) {
        const QVariant value = properties[i].read(holder);
        // An odd property must fall back to unset; keeping its value from the first sheet would
        // mix two skins.
        if (i % 2 == 0)
            EXPECT_EQ(value, DistinctValue(properties[i], i, 2)) << properties[i].name();
        else
            EXPECT_TRUE(IsUnset(value)) << properties[i].name();
    }

    // No sheet at all.
    qApp->setStyleSheet(QString());
    for (const QMetaProperty& property : properties)
        EXPECT_TRUE(IsUnset(property.read(holder))) << property.name();
}

TEST_F(StyleConfigTest, DefaultSkinGivesEveryValueAndEveryPictureLoads)
{
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    CStyleConfig* holder = CStyleConfig::GetInstance();
    for (const QMetaProperty& property : Properties()) {
        SCOPED_TRACE(property.name());
        const QVariant value = property.read(holder);
        // Fatal, since an empty path could not be tried as a picture below.
        ASSERT_FALSE(IsUnset(value));
        if (property.userType() == QMetaType::QString) {
            // QPixmap is null when the file is missing or cannot be decoded, so this catches a
            // wrong path as well as a broken picture.
            EXPECT_FALSE(QPixmap(value.toString()).isNull()) << value.toString().toStdString();
        }
    }
}

} // namespace
