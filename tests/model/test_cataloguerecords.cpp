/*
 * Unit tests, written with QtTest, for the catalogue record types and their helper functions. The
 * tests cover how text fields are cut to their limits, how indices convert to enum values, the
 * caption tables, optional numeric parameter values, when a primary key may be set, the defaults
 * of new records, updates that keep references, and matching a parameter search against an element
 * type. Most tests are data-driven: each slot ending in _data adds named rows of columns, and
 * QtTest then runs the slot of the same name once per row, which reads the columns with QFETCH.
 * The rows share the fixed KMoment timestamp and the TextFields table, which is built only once.
 */
#include "model/CatalogueRecords.h"

#include <QtTest>

#include <functional>
#include <limits>

namespace {

// A fixed, valid timestamp, passed wherever an update needs create, update or replacement times,
// so that stored dates can be compared with a known value.
const QDateTime KMoment(QDate(2021, 3, 4), QTime(5, 6, 7));

// One text field of one record: stores AText through the record's own
// operation and reads the field back.
struct TTextField
{
    const char *Name;
    int Limit; // -1: the field keeps any length
    // Each call builds a new record, so nothing stored by an earlier call can affect what the next
    // call reads back.
    std::function<QString(const QString &)> StoreAndRead;
};

// The function-local static is built on the first call and then reused, so the data slot and the
// test slot see the same entries in the same order. This matters because a row carries only an
// index into this vector.
const std::vector<TTextField> &TextFields()
{
    // Each lambda builds a record with placeholder keys, passes the text in exactly one argument
    // position, leaves the other arguments empty or fixed, and returns the getter for that field.
    // If an UpdateData signature changes, the text must stay in the position that feeds the getter
    // named here.
    static const std::vector<TTextField> fields = {
        {"class name", KVNameLength, [](const QString &t) {
             TKVClass r(1, 1);
             r.UpdateData(t, QString(), -1, KMoment, KMoment, KMoment, 0);
             return r.Name();
         }},
        {"class description", KVDescriptionLength, [](const QString &t) {
             TKVClass r(1, 1);
             r.UpdateData(QString(), t, -1, KMoment, KMoment, KMoment, 0);
             return r.Description();
         }},
        {"class parent name", KVNameLength, [](const QString &t) {
             TKVClass r(1, 1);
             // The parent class key comes first and the text is the parent's name, so this entry
             // checks the cut on reference data rather than on the record's own fields.
             r.UpdateParentClassData(1, 2, t);
             return r.ParentClassName();
         }},
        {"unit prefix", KVSmallNameLength, [](const QString &t) {
             TKVUnit r(1, 1);
             r.UpdateData(t, QString(), QString(), QString(), KMoment, KMoment, KMoment);
             return r.Prefix();
         }},
        {"unit short name", KVSmallNameLength, [](const QString &t) {
             TKVUnit r(1, 1);
             r.UpdateData(QString(), t, QString(), QString(), KMoment, KMoment, KMoment);
             return r.NameDef();
         }},
        {"unit description", -1, [](const QString &t) {
             TKVUnit r(1, 1);
             r.UpdateData(QString(), QString(), QString(), t, KMoment, KMoment, KMoment);
             return r.Description();
         }},
        {"maker name", KVNameLength, [](const QString &t) {
             TKVMaker r(1, 1);
             r.UpdateData(t, QString(), QString(), KMoment, KMoment, KMoment);
             return r.Name();
         }},
        {"maker description", -1, [](const QString &t) {
             TKVMaker r(1, 1);
             r.UpdateData(QString(), t, QString(), KMoment, KMoment, KMoment);
             return r.Description();
         }},
        {"maker url", KVDescriptionLength, [](const QString &t) {
             TKVMaker r(1, 1);
             r.UpdateData(QString(), QString(), t, KMoment, KMoment, KMoment);
             return r.Url();
         }},
        {"case type name", KVNameLength, [](const QString &t) {
             TKVCase r(1, 1);
             // The values 8 and cmtSMD only fill the non-text arguments; this entry does not check
             // them.
             r.UpdateData(t, QString(), 8, cmtSMD, KMoment, KMoment, KMoment);
             return r.TypeName();
         }},
        {"base parameter identifier", KVSmallNameLength, [](const QString &t) {
             TKVBaseParam r(1, 1, 1, 2);
             r.UpdateData(QString(), QString(), svtDefault, t, KMoment, KMoment, KMoment);
             return r.UPId();
         }},
        {"base parameter unit prefix", KVSmallNameLength, [](const QString &t) {
             TKVBaseParam r(1, 1, 1, 2);
             r.UpdateUnitData(1, 3, t);
             return r.UnitPrefix();
         }},
        {"element type marking", KVNameLength, [](const QString &t) {
             TKVElementType r(1, 1, 1, 2);
             r.UpdateData(QString(), t, QString(), QString(), KMoment, KMoment, KMoment, 0);
             return r.Marking();
         }},
        {"element type description", -1, [](const QString &t) {
             TKVElementType r(1, 1, 1, 2);
             r.UpdateData(QString(), QString(), t, QString(), KMoment, KMoment, KMoment, 0);
             return r.Description();
         }},
        {"element type data sheet", KVDescriptionLength, [](const QString &t) {
             TKVElementType r(1, 1, 1, 2);
             r.UpdateData(QString(), QString(), QString(), t, KMoment, KMoment, KMoment, 0);
             return r.DataSheet();
         }},
        {"element type maker name", KVNameLength, [](const QString &t) {
             TKVElementType r(1, 1, 1, 2);
             r.UpdateMakerData(1, 5, t);
             return r.MakerName();
         }},
        {"loaded parameter text", KVNameLength, [](const QString &t) {
             TKVElementType r(1, 1, 1, 2);
             // The list is empty before this call, so front() is the parameter just added. The
             // text goes in the eleventh argument, the one read back as StrVal.
             r.AddParam(1, 9, 1, 3, 0, 0, QString(), 0, 0, 0, t, false, 0, false, false, false, false);
             return r.ParamList().front().StrVal;
         }},
        {"loaded parameter unit prefix", KVSmallNameLength, [](const QString &t) {
             TKVElementType r(1, 1, 1, 2);
             // Here the unit key 1, 4 comes just before the prefix. Every other value is zero or
             // empty, so only the prefix is checked.
             r.AddParam(1, 9, 1, 3, 1, 4, t, 0, 0, 0, QString(), false, 0, false, false, false, false);
             return r.ParamList().front().UnitPrefix;
         }},
        {"parameter text value", KVDescriptionLength, [](const QString &t) {
             TKVParam r(1, 1, 1, 2);
             // Each empty brace pair passes a default-constructed TKVOptionalNumber, which
             // paramOptionalValues treats as an absent value.
             r.UpdateData(QString(), QString(), {}, {}, {}, t, {}, QString(), QString(), 0, KMoment, KMoment,
                          KMoment);
             return r.TextVal();
         }},
        {"parameter test conditions", -1, [](const QString &t) {
             TKVParam r(1, 1, 1, 2);
             r.UpdateData(QString(), QString(), {}, {}, {}, QString(), {}, t, QString(), 0, KMoment, KMoment,
                          KMoment);
             return r.TestCond();
         }},
        {"parameter identifier", KVSmallNameLength, [](const QString &t) {
             TKVParam r(1, 1, 1, 2);
             r.UpdateData(QString(), QString(), {}, {}, {}, QString(), {}, QString(), t, 0, KMoment, KMoment,
                          KMoment);
             return r.UPId();
         }},
        {"parameter base parameter class name", KVNameLength, [](const QString &t) {
             TKVParam r(1, 1, 1, 2);
             r.UpdateBaseParamClassData(1, 7, t);
             return r.BaseParamClassName();
         }},
        {"pin description", KVDescriptionLength, [](const QString &t) {
             TKVPin r(1, 1, 1, 2, 3);
             r.UpdateData(QString(), t, ptInput, KMoment, KMoment, KMoment);
             return r.Description();
         }},
        {"analogue remark", KVDescriptionLength, [](const QString &t) {
             TKVElementAnalog r(1, 1);
             r.UpdateData(sfntUnknown, sfttUnknown, sctUnknown, spotUnknown, t, KMoment, KMoment);
             return r.Text();
         }},
        {"analogue class name", KVNameLength, [](const QString &t) {
             TKVElementAnalog r(1, 1);
             r.UpdateAnalogElementTypeClassData(1, 2, t);
             return r.AnalogElementTypeClassName();
         }},
    };
    return fields;
}

// A text of the given length whose characters differ, so that a cut from the
// wrong end would be noticed.
QString Text(int ALength)
{
    // Builds the test text one character at a time, so Text(n) is always the first n characters of
    // any longer Text(m).
    QString text;
    for (int i = 0; i < ALength; ++i)
        text.append(QChar(u'А' + i % 32));
    return text;
}

} // namespace

// Q_OBJECT lets moc find the private slots, which QTest runs as test functions in the order they
// are declared. Each slot named X_data supplies the rows for slot X.
class TestCatalogueRecords : public QObject
{
    Q_OBJECT

private slots:
    // Adds one row per table entry, named after the field and carrying only the entry's index.
    // Calling TextFields() on each pass is cheap because the table is static.
    void textIsCutToItsField_data()
    {
        QTest::addColumn<int>("field");
        for (size_t i = 0; i < TextFields().size(); ++i)
            QTest::newRow(TextFields()[i].Name) << int(i);
    }
    // The test expects a limited field to keep exactly its first Limit characters. With a limit of
    // 10, for instance, Text(11) and Text(310) must both come back as Text(10), while Text(10)
    // comes back whole.
    void textIsCutToItsField()
    {
        QFETCH(int, field);
        const TTextField &f = TextFields()[size_t(field)];
        // A field with no limit must return a long text unchanged.
        if (f.Limit < 0) {
            QCOMPARE(f.StoreAndRead(Text(1000)), Text(1000));
            return;
        }
        QCOMPARE(f.StoreAndRead(Text(f.Limit)), Text(f.Limit));
        // One character over checks the exact boundary, and the next line checks input far over
        // the limit.
        QCOMPARE(f.StoreAndRead(Text(f.Limit + 1)), Text(f.Limit));
        QCOMPARE(f.StoreAndRead(Text(f.Limit + 300)), Text(f.Limit));
    }

    // For each enum kind, the test expects the last valid index to map to the enum value with the
    // same number, and any out-of-range index to map to value 0. Out of range here means one past
    // the end, -1, or the largest int.
    void enumConversion_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        // Each kind string serves both as the row name and as the key into the lookup table in
        // enumConversion. A kind added here without a matching entry there fails at the QVERIFY.
        const struct { const char *kind; int count; } kinds[] = {
            {"SelectValueType", KVSelectValueTypeCount}, {"PinType", KVPinTypeCount},
            {"MountType", KVCaseMountTypeCount}, {"SimilalFunctionalType", KVSimilalFunctionalTypeCount},
            {"SimilalFeaturesType", KVSimilalFeaturesTypeCount}, {"SimilalCaseType", KVSimilalCaseTypeCount},
            {"SimilalPinoutType", KVSimilalPinoutTypeCount}, {"ParamSearchType", KVParamSearchTypeCount},
            {"ItemType", KVItemTypeCount},
            {"ElementTypeListSelectDataMode", KVElementTypeListSelectDataModeCount},
            {"ElementAnalogListSelectDataMode", KVElementAnalogListSelectDataModeCount},
        };
        for (const auto &k : kinds) {
            // QByteArray plus a C string concatenates, which gives row names such as "PinType
            // last".
            const QByteArray kind(k.kind);
            // This row assumes that indices and enum values coincide, so index count - 1 converts
            // to the number count - 1.
            QTest::newRow(kind + " last") << QString::fromLatin1(kind) << k.count - 1 << k.count - 1;
            QTest::newRow(kind + " one past") << QString::fromLatin1(kind) << k.count << 0;
            QTest::newRow(kind + " -1") << QString::fromLatin1(kind) << -1 << 0;
            QTest::newRow(kind + " huge") << QString::fromLatin1(kind) << std::numeric_limits<int>::max() << 0;
        }
        // These rows check single named enumerators against fixed indices, so the test fails if
        // the enum is reordered, even when the counts still match.
        QTest::newRow("PinType 18 is ptUnknown") << QStringLiteral("PinType") << 18 << int(ptUnknown);
        QTest::newRow("PinType 17 is ptNotUsage") << QStringLiteral("PinType") << 17 << int(ptNotUsage);
        QTest::newRow("SelectValueType 15") << QStringLiteral("SelectValueType") << 15 << int(svtBoolFromType);
        QTest::newRow("ItemType 18 is itNote") << QStringLiteral("ItemType") << 18 << int(itNote);
    }
    void enumConversion()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(int, expected);
        // The table is rebuilt for each row. Its keys must match the kind strings used in
        // enumConversion_data.
        const QHash<QString, std::function<int(int)>> convert = {
            {QStringLiteral("SelectValueType"), [](int i) { return int(IndexToSelectValueType(i)); }},
            {QStringLiteral("PinType"), [](int i) { return int(IndexToPinType(i)); }},
            {QStringLiteral("MountType"), [](int i) { return int(IndexToMountType(i)); }},
            {QStringLiteral("SimilalFunctionalType"), [](int i) { return int(IndexToSimilalFunctionalType(i)); }},
            {QStringLiteral("SimilalFeaturesType"), [](int i) { return int(IndexToSimilalFeaturesType(i)); }},
            {QStringLiteral("SimilalCaseType"), [](int i) { return int(IndexToSimilalCaseType(i)); }},
            {QStringLiteral("SimilalPinoutType"), [](int i) { return int(IndexToSimilalPinoutType(i)); }},
            {QStringLiteral("ParamSearchType"), [](int i) { return int(IndexToParamSearchType(i)); }},
            {QStringLiteral("ItemType"), [](int i) { return int(IndexToItemType(i)); }},
            {QStringLiteral("ElementTypeListSelectDataMode"),
             [](int i) { return int(IndexToElementTypeListSelectDataMode(i)); }},
            {QStringLiteral("ElementAnalogListSelectDataMode"),
             [](int i) { return int(IndexToElementAnalogListSelectDataMode(i)); }},
        };
        // QHash::value on a missing key returns an empty std::function, and calling that would
        // throw std::bad_function_call. Checking contains first turns a misspelled kind into a
        // plain test failure.
        QVERIFY(convert.contains(kind));
        QCOMPARE(convert.value(kind)(index), expected);
    }

    // Each row pairs a caption list with its count constant and the expected text of its last
    // caption.
    void captionTables_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        QTest::newRow("select value type") << KVSelectValueTypeCaptions() << KVSelectValueTypeCount
                                           << QStringLiteral("логическое из типового");
        QTest::newRow("pin type") << KVPinTypeCaptions() << KVPinTypeCount << QStringLiteral("Не используется");
        QTest::newRow("mount type") << KVCaseMountTypeCaptions() << KVCaseMountTypeCount
                                    << QStringLiteral("в коммутационное устройство");
        QTest::newRow("functional") << KVSimilalFunctionalTypeCaptions() << KVSimilalFunctionalTypeCount
                                    << QStringLiteral("Возможный аналог");
        QTest::newRow("features") << KVSimilalFeaturesTypeCaptions() << KVSimilalFeaturesTypeCount
                                  << QStringLiteral("Не аналог");
        QTest::newRow("case") << KVSimilalCaseTypeCaptions() << KVSimilalCaseTypeCount
                              << QStringLiteral("Другой корпус");
        QTest::newRow("pinout") << KVSimilalPinoutTypeCaptions() << KVSimilalPinoutTypeCount
                                << QStringLiteral("Не аналог");
    }
    // The test expects every table to hold exactly its count of entries, with an empty caption at
    // index 0 and non-empty captions at every other index, each at most 32 UTF-16 units long.
    void captionTables()
    {
        QFETCH(QStringList, captions);
        QFETCH(int, count);
        QFETCH(QString, last);
        // QCOMPARE returns from the slot on failure, so first() and last() below run only when the
        // size matches count.
        QCOMPARE(captions.size(), count);
        QVERIFY(captions.first().isEmpty());
        QCOMPARE(captions.last(), last);
        for (int i = 1; i < captions.size(); ++i) {
            QVERIFY2(!captions.at(i).isEmpty(), qPrintable(QString::number(i)));
            QVERIFY(captions.at(i).size() <= 32);
        }
        // These two single-caption lookups do not depend on the row, so they run once for every
        // row.
        QCOMPARE(KVPinTypeCaption(ptGND), QStringLiteral("Земля"));
        QCOMPARE(KVSelectValueTypeCaption(svtRangeFromMaxAndMin), QStringLiteral("диапазон только из макс. и мин."));
    }

    // NULL columns read as 0 with the presence flag cleared; a present
    // logical value is true only above 0.
    void paramOptionalValues_data()
    {
        // The expected outcome is derived from the inputs: absent values read as 0 with their flag
        // cleared, and present values read back unchanged.
        QTest::addColumn<TKVOptionalNumber>("minVal");
        QTest::addColumn<TKVOptionalNumber>("typeVal");
        QTest::addColumn<TKVOptionalNumber>("maxVal");
        QTest::addColumn<TKVOptionalNumber>("boolVal");
        QTest::addColumn<bool>("expectedBool");
        // A default-constructed TKVOptionalNumber has no value, and it stands for a NULL column in
        // every row.
        const TKVOptionalNumber none;
        QTest::newRow("all NULL") << none << none << none << none << false;
        QTest::newRow("typical NULL") << TKVOptionalNumber(1.5) << none << TKVOptionalNumber(-3.25) << none << false;
        // A present zero must set the presence flags while still giving logical false. This shows
        // that presence is tracked apart from the number itself.
        QTest::newRow("zero values are present") << TKVOptionalNumber(0.0) << TKVOptionalNumber(0.0)
                                                 << TKVOptionalNumber(0.0) << TKVOptionalNumber(0.0) << false;
        QTest::newRow("logical 1") << none << TKVOptionalNumber(2.0) << none << TKVOptionalNumber(1.0) << true;
        // The rule is "above 0", not "equal to 1", so 0.5 gives true while -1 gives false.
        QTest::newRow("logical 0.5") << none << none << none << TKVOptionalNumber(0.5) << true;
        QTest::newRow("logical -1") << none << none << none << TKVOptionalNumber(-1.0) << false;
    }
    void paramOptionalValues()
    {
        QFETCH(TKVOptionalNumber, minVal);
        QFETCH(TKVOptionalNumber, typeVal);
        QFETCH(TKVOptionalNumber, maxVal);
        QFETCH(TKVOptionalNumber, boolVal);
        QFETCH(bool, expectedBool);

        // Start from a record whose values are all present and non-zero, so
        // that a NULL really clears them.
        TKVParam param(1011, 1, 1011, 2);
        // Every value is first set to 9, so a wrongly kept old value would read 9 and not 0.
        param.UpdateData(QStringLiteral("U"), QString(), 9.0, 9.0, 9.0, QString(), 9.0, QString(), QString(), 0,
                         KMoment, KMoment, KMoment);
        param.UpdateData(QStringLiteral("U"), QString(), minVal, typeVal, maxVal, QString(), boolVal, QString(),
                         QString(), 0, KMoment, KMoment, KMoment);

        QCOMPARE(param.UsageMinVal(), minVal.has_value());
        QCOMPARE(param.UsageTypeVal(), typeVal.has_value());
        QCOMPARE(param.UsageMaxVal(), maxVal.has_value());
        QCOMPARE(param.UsageBoolVal(), boolVal.has_value());
        // value_or(0.0) gives the expected reading: the stored number when present, otherwise 0.
        QCOMPARE(param.MinVal(), minVal.value_or(0.0));
        QCOMPARE(param.TypeVal(), typeVal.value_or(0.0));
        QCOMPARE(param.MaxVal(), maxVal.value_or(0.0));
        // The logical value is compared with the derived bool, not with the raw number passed in.
        QCOMPARE(param.BoolVal(), expectedBool);
    }

    // Judged by these checks, a key can be set only while its second part is 0, and only once. A
    // record built with 5 refuses the change, while one built with 0 accepts 1012, 7 and then
    // refuses 1013, 8. On refusal, SetPKey returns false and leaves the key as it was.
    void setPKeyOnlyWhileUnstored()
    {
        TKVMaker stored(1011, 5);
        QVERIFY(!stored.SetPKey(1011, 6));
        QCOMPARE(stored.PKey(), KVCatalogueKey(1011, 5));

        TKVMaker fresh(1011, 0);
        QVERIFY(fresh.SetPKey(1012, 7));
        QCOMPARE(fresh.PKey(), KVCatalogueKey(1012, 7));
        QVERIFY(!fresh.SetPKey(1013, 8));
        QCOMPARE(fresh.PKey(), KVCatalogueKey(1012, 7));
    }

    void newRecordsStartEmpty()
    {
        // The test expects a new class to have IconId -1, meaning no icon, and no element types.
        TKVClass cls(0, 0);
        QCOMPARE(cls.IconId(), -1);
        QCOMPARE(cls.ElementTypesCount(), 0);
        TKVElementType type(1, 2, 3, 4);
        // The test expects a new element type to be shown, to have no parameters, and to have its
        // class key taken from the third and fourth constructor arguments. Its creation time stays
        // an invalid QDateTime until an update sets it.
        QVERIFY(type.Showing());
        QVERIFY(type.GetParamEmpty());
        QCOMPARE(type.ETClassDBId(), 3u);
        QCOMPARE(type.ETClassId(), 4u);
        QVERIFY(!type.CreateDateTime().isValid());
    }

    // The short forms change the record's own values only.
    void shortUpdateKeepsReferences()
    {
        TKVParam param(1011, 1, 1011, 2);
        // This long form sets the record's own values together with the reference keys and names.
        // The second and third key pairs give BaseParamId 3 and UnitId 4, and the names are stored
        // as passed.
        param.UpdateData(1011, 2, 1011, 3, 1011, 4, QStringLiteral("Uce"), QString(), 1.0, 2.0, 3.0, QString(),
                         1.0, QString(), QStringLiteral("UCE"), 5, KMoment, KMoment, KMoment,
                         QStringLiteral("KT315"), 1011, 6, QStringLiteral("Транзисторы"), QStringLiteral("В"),
                         QStringLiteral("Напряжение"), 1011, 6, QStringLiteral("Транзисторы"));
        // The short form passes an invalid QDateTime as the update time. The check on
        // UpdateDateTime shows that this time is stored as given, not kept from the earlier
        // update.
        param.UpdateData(QStringLiteral("Uce max"), QStringLiteral("d"), {}, 7.0, {}, QStringLiteral("t"), {},
                         QStringLiteral("25 C"), QStringLiteral("UCEM"), 9, KMoment, QDateTime(), KMoment);
        QCOMPARE(param.Name(), QStringLiteral("Uce max"));
        // These reference keys and names come from the long form above and must survive the short
        // update.
        QCOMPARE(param.BaseParamId(), 3u);
        QCOMPARE(param.UnitId(), 4u);
        QCOMPARE(param.UnitPrefix(), QStringLiteral("В"));
        QCOMPARE(param.ElementTypeName(), QStringLiteral("KT315"));
        QCOMPARE(param.BaseParamName(), QStringLiteral("Напряжение"));
        QVERIFY(!param.UpdateDateTime().isValid());

        TKVElementAnalog analog(1011, 1);
        const QDateTime repl(QDate(2020, 1, 1), QTime(0, 0));
        // The long form sets the replacement time to repl, and it sets the primary element type
        // key 1011, 2 and the analogue class name "AC".
        analog.UpdateData(1011, 2, 1011, 3, sfntFullAnalog, sfttMainParam, sctSimilarCase, spotNoAnalog,
                          QStringLiteral("r"), KMoment, KMoment, repl, QStringLiteral("P"), 1011, 4,
                          QStringLiteral("PC"), QStringLiteral("A"), 1011, 5, QStringLiteral("AC"));
        // The short form takes only two times. The checks below show that the second becomes the
        // update time while the replacement time is kept.
        analog.UpdateData(sfntPossibleAnalog, sfttNoAnalog, sctAnotherCase, spotFullAnalog, QStringLiteral("r2"),
                          KMoment.addDays(1), KMoment.addDays(2));
        QCOMPARE(analog.ReplDateTime(), repl);
        QCOMPARE(analog.UpdateDateTime(), KMoment.addDays(2));
        QCOMPARE(analog.SimilalPinoutType(), spotFullAnalog);
        // The index getter returns the enum's numeric value.
        QCOMPARE(analog.GetSimilalFeaturesTypeIndex(), int(sfttNoAnalog));
        QCOMPARE(analog.AnalogElementTypeClassName(), QStringLiteral("AC"));
        QCOMPARE(analog.PrimaryElementTypeId(), 2u);
    }

    // A search over the values of one loaded parameter. usage: bit 1 min,
    // 2 typical, 4 max, 8 logical present.
    void testParamOnPS_data()
    {
        // Each row describes one parameter's stored values and presence flags, one search type
        // with its criterion values v, w, text and logic, and the expected match.
        QTest::addColumn<int>("usage");
        QTest::addColumn<double>("minVal");
        QTest::addColumn<double>("typeVal");
        QTest::addColumn<double>("maxVal");
        QTest::addColumn<bool>("boolVal");
        QTest::addColumn<QString>("strVal");
        QTest::addColumn<int>("searchType");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("w");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("logic");
        QTest::addColumn<bool>("expected");

        const QString none;
        // clang-format off
        QTest::newRow("equal min")            << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumeric) << 1.0 << 0.0 << none << false << true;
        QTest::newRow("equal max")            << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumeric) << 3.0 << 0.0 << none << false << true;
        QTest::newRow("equal none")           << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumeric) << 2.5 << 0.0 << none << false << false;
        // Usage 5 marks only min and max as present, so the stored typical value 2 is ignored and
        // v = 2 does not match.
        QTest::newRow("equal absent typical") << 5 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumeric) << 2.0 << 0.0 << none << false << false;
        // With no value present, stored zeros do not match a search for 0.
        QTest::newRow("equal absent zero")    << 0 << 0.0 << 0.0 << 0.0 << false << none << int(pstNumeric) << 0.0 << 0.0 << none << false << false;
        // For a greater-or-equal search, a row matches when some present value is at least v. Max
        // 3 reaches v = 3, while 3.5 is above all three values.
        QTest::newRow(">= reaches max")       << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstGoENumeric) << 3.0 << 0.0 << none << false << true;
        QTest::newRow(">= above all")         << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstGoENumeric) << 3.5 << 0.0 << none << false << false;
        // Only the minimum of 1 is present, so the stored but absent maximum of 10 cannot satisfy
        // v = 5.
        QTest::newRow(">= absent max")        << 1 << 1.0 << 0.0 << 10.0 << false << none << int(pstGoENumeric) << 5.0 << 0.0 << none << false << false;
        // For a less-or-equal search, a row matches when some present value is at most v.
        QTest::newRow("<= reaches min")       << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstLoENumeric) << 1.0 << 0.0 << none << false << true;
        QTest::newRow("<= below all")         << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstLoENumeric) << 0.5 << 0.0 << none << false << false;
        // Only the maximum of 3 is present, so the absent minimum of -5 cannot satisfy v = 0.
        QTest::newRow("<= absent min")        << 4 << -5.0 << 0.0 << 3.0 << false << none << int(pstLoENumeric) << 0.0 << 0.0 << none << false << false;
        // For a range search, a row matches when a present value lies in [v, w]. Here max 3 lies
        // in [2.5, 3.5].
        QTest::newRow("range holds max")      << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumericInRange) << 2.5 << 3.5 << none << false << true;
        // Both bounds are inclusive, so typical 2 lies in [2, 2].
        QTest::newRow("range bounds inclusive") << 2 << 0.0 << 2.0 << 0.0 << false << none << int(pstNumericInRange) << 2.0 << 2.0 << none << false << true;
        QTest::newRow("range between values") << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumericInRange) << 1.5 << 1.9 << none << false << false;
        // With v above w the range is empty, because the bounds are not swapped.
        QTest::newRow("range reversed")       << 7 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumericInRange) << 3.0 << 1.0 << none << false << false;
        QTest::newRow("range absent typical") << 5 << 1.0 << 2.0 << 3.0 << false << none << int(pstNumericInRange) << 1.5 << 2.5 << none << false << false;
        // For a substring search, the comparison ignores letter case, and it matches on the text
        // alone without any presence flag.
        QTest::newRow("text any case")        << 0 << 0.0 << 0.0 << 0.0 << false << QStringLiteral("Корпус smd-0805") << int(pstSubString) << 0.0 << 0.0 << QStringLiteral("КОРПУС SMD") << false << true;
        QTest::newRow("text not found")       << 0 << 0.0 << 0.0 << 0.0 << false << QStringLiteral("Корпус smd-0805") << int(pstSubString) << 0.0 << 0.0 << QStringLiteral("1206") << false << false;
        // An empty criterion text matches nothing, even though every string contains the empty
        // string.
        QTest::newRow("text empty criterion") << 0 << 0.0 << 0.0 << 0.0 << false << QStringLiteral("x") << int(pstSubString) << 0.0 << 0.0 << none << false << false;
        // For a logic search, the logical flag must be present and the stored bool must equal the
        // criterion, whether true or false.
        QTest::newRow("logic true")           << 8 << 0.0 << 0.0 << 0.0 << true << none << int(pstLogic) << 0.0 << 0.0 << none << true << true;
        QTest::newRow("logic false")          << 8 << 0.0 << 0.0 << 0.0 << false << none << int(pstLogic) << 0.0 << 0.0 << none << false << true;
        QTest::newRow("logic differs")        << 8 << 0.0 << 0.0 << 0.0 << true << none << int(pstLogic) << 0.0 << 0.0 << none << false << false;
        // Usage 7 leaves the logical value absent, so a stored false does not match a false
        // criterion.
        QTest::newRow("logic absent")         << 7 << 0.0 << 0.0 << 0.0 << false << none << int(pstLogic) << 0.0 << 0.0 << none << false << false;
        // For an "any" search, a row matches when any of the four values is present or the stored
        // text is non-empty, whatever those values are.
        QTest::newRow("any nothing")          << 0 << 0.0 << 0.0 << 0.0 << false << none << int(pstAny) << 0.0 << 0.0 << none << false << false;
        QTest::newRow("any typical")          << 2 << 0.0 << 0.0 << 0.0 << false << none << int(pstAny) << 0.0 << 0.0 << none << false << true;
        QTest::newRow("any logical")          << 8 << 0.0 << 0.0 << 0.0 << false << none << int(pstAny) << 0.0 << 0.0 << none << false << true;
        QTest::newRow("any text")             << 0 << 0.0 << 0.0 << 0.0 << false << QStringLiteral("x") << int(pstAny) << 0.0 << 0.0 << none << false << true;
        // clang-format on
    }
    void testParamOnPS()
    {
        QFETCH(int, usage);
        QFETCH(double, minVal);
        QFETCH(double, typeVal);
        QFETCH(double, maxVal);
        QFETCH(bool, boolVal);
        QFETCH(QString, strVal);
        QFETCH(int, searchType);
        QFETCH(double, v);
        QFETCH(double, w);
        QFETCH(QString, text);
        QFETCH(bool, logic);
        QFETCH(bool, expected);

        // The element type holds two parameters: a decoy under base parameter 1011, 99 and the one
        // under test under 1011, 5. Only the latter may decide the result.
        TKVElementType type(1011, 1, 1011, 2);
        // A parameter of another base parameter that would pass every test.
        type.AddParam(1011, 10, 1011, 99, 0, 0, QStringLiteral("ANY"), v, v, v, text.isEmpty() ? QStringLiteral("x") : text,
                      logic, 0, true, true, true, true);
        // Each usage bit becomes one presence flag, for example usage & 8 gives 8, which converts
        // to true for the logical flag. The unit key is zero and the prefix empty, because the
        // search does not use them.
        type.AddParam(1011, 11, 1011, 5, 0, 0, QString(), minVal, typeVal, maxVal, strVal, boolVal, 0,
                      usage & 1, usage & 2, usage & 4, usage & 8);

        TKVParamSearchData criterion;
        criterion.BaseParamDBId = 1011;
        criterion.BaseParamId = 5;
        // The column holds the enum as an int, and this converts it back. This round trip relies
        // on index equalling enum value, which enumConversion checks.
        criterion.SearchType = IndexToParamSearchType(searchType);
        criterion.Float1Val = v;
        criterion.Float2Val = w;
        criterion.StrVal = text;
        criterion.LogicVal = logic;
        QCOMPARE(type.TestParamOnPS(criterion), expected);
    }

    // Only the first parameter of the criterion's base parameter counts.
    void testParamOnPSUsesFirstMatchOnly()
    {
        TKVParamSearchData criterion;
        criterion.BaseParamDBId = 1011;
        criterion.BaseParamId = 5;
        criterion.SearchType = pstNumeric;
        criterion.Float1Val = 7;

        TKVElementType type(1011, 1, 1011, 2);
        // With no parameters there is nothing to match, so the search fails.
        QVERIFY(!type.TestParamOnPS(criterion));

        // Two parameters share base parameter 1011, 5. The first holds 1 and the second holds 7,
        // which would match.
        type.AddParam(1011, 10, 1011, 5, 0, 0, QString(), 1, 1, 1, QString(), false, 0, true, true, true, false);
        type.AddParam(1011, 11, 1011, 5, 0, 0, QString(), 7, 7, 7, QString(), false, 0, true, true, true, false);
        // The result is false, so only the first parameter, id 10, was tested. The next check
        // confirms that the lookup by base parameter key returns that same first one.
        QVERIFY(!type.TestParamOnPS(criterion));
        QCOMPARE(type.GetParamByBaseParamPKey(1011, 5)->Id, 10u);

        // The database part of the key must match as well, so the same ID under another database
        // finds no parameter.
        criterion.BaseParamDBId = 1012; // same ID, other database
        QVERIFY(!type.TestParamOnPS(criterion));

        // After clearing, the list is empty and the lookup returns a null pointer.
        type.ClearParamList();
        QVERIFY(type.GetParamEmpty());
        QVERIFY(!type.GetParamByBaseParamPKey(1011, 5));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs the test class without a GUI. The class
// is declared in this .cpp, so the moc output that follows must be included here; without it the
// meta-object code for Q_OBJECT is never compiled.
QTEST_GUILESS_MAIN(TestCatalogueRecords)
#include "test_cataloguerecords.moc"
