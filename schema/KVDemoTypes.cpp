/*
 * Builds the element types of the demonstration catalogue as an in-memory list. Helper functions
 * turn resistance and capacitance values into the text used in type names, SMD codes, colour bands
 * and capacitance codes. AddResistors, AddCapacitors, AddDiodes and AddTransistors each walk fixed
 * tables and hand one row per type to TList::Add: class key, name, marking, case, maker,
 * description and a joined parameter string, sometimes followed by a pinout. KVDemoTypes runs
 * these adders once, then KVDemoAddMicrocircuits on the same vector, and keeps the result in a
 * function-local static that every later call returns.
 */
#include "schema/KVDemoBuild.h"

#include <QStringList>
#include <cmath>
#include <limits>

// The element types of the demonstration catalogue. Series of passive parts
// are built from value lists; semiconductors and microcircuits are listed
// one by one with figures from typical data sheets.

using namespace KVDemo;

namespace {

// Resistance as written on drawings: 4R7, 100R, 4K7, 10K, 1M.
QString ResistanceCode(double AOhms)
{
    // Turns the decimal point of Num's text into the unit letter, or appends the letter when there
    // is no point: 4.7 with 'K' gives "4K7", 10 with 'K' gives "10K", 100 with 'R' gives "100R".
    auto compact = [](double AValue, QChar ALetter) {
        const QString text = Num(AValue);
        const int dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return text + ALetter;
        return text.left(dot) + ALetter + text.mid(dot + 1);
    };
    // Values from one megohm up are scaled to M, from one kilohm up to K, and the rest stay in
    // ohms with R, so 4700 becomes compact(4.7, 'K').
    if (AOhms >= 1e6)
        return compact(AOhms / 1e6, QLatin1Char('M'));
    if (AOhms >= 1e3)
        return compact(AOhms / 1e3, QLatin1Char('K'));
    return compact(AOhms, QLatin1Char('R'));
}

// Resistance in words for type names: "4,7 кОм".
QString ResistanceText(double AOhms)
{
    // Same scaling as ResistanceCode, but the unit is a word and the decimal point becomes a comma
    // for the Russian type names: 4700 gives "4,7 кОм", 1e6 gives "1 МОм".
    double value = AOhms;
    QString unit = U("Ом");
    if (AOhms >= 1e6) {
        value = AOhms / 1e6;
        unit = U("МОм");
    } else if (AOhms >= 1e3) {
        value = AOhms / 1e3;
        unit = U("кОм");
    }
    return Num(value).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ') + unit;
}

// SMD marking: three digits (two significant and a multiplier) for 5 %,
// four digits (three significant) for 1 %; "R" marks the decimal point of
// values too small for the multiplier code: below 10 Ω (three digits) or
// 100 Ω (four digits). 10 Ω is "100", 4,7 Ω "4R7", 49,9 Ω "49R9".
QString SmdCode(double AOhms, int ADigits)
{
    // The limit is 10 for three digits and 100 for four. Below it the point becomes R, an integer
    // gets a trailing R, and the text is padded with zeros to ADigits characters: 4.7 with three
    // digits gives "4R7", 2 gives "2R0", 49.9 with four digits gives "49R9".
    if (AOhms < std::pow(10.0, ADigits - 2)) {
        QString text = Num(AOhms);
        text.replace(QLatin1Char('.'), QLatin1Char('R'));
        if (!text.contains(QLatin1Char('R')))
            text += QLatin1Char('R');
        while (text.size() < ADigits)
            text += QLatin1Char('0');
        return text;
    }
    // The exponent is the count of trailing zeros after ADigits − 1 significant digits. The 1e-9
    // nudge keeps exact powers of ten from flooring one too low. For example, 4700 with three
    // digits gives exponent 2, significant 47 and "472"; 2490 with four digits gives exponent 1,
    // significant 249 and "2491".
    const int exponent = int(std::floor(std::log10(AOhms) + 1e-9)) - (ADigits - 2);
    const long long significant = std::llround(AOhms / std::pow(10.0, exponent));
    return QString::number(significant) + QString::number(exponent);
}

// Colour bands of a 5 % resistor.
QString ColourCode(double AOhms)
{
    // Indexed by digit value 0–9 for both the significant bands and the multiplier band.
    static const char *const colours[] = {"чёрный", "коричневый", "красный", "оранжевый", "жёлтый",
                                          "зелёный", "синий", "фиолетовый", "серый", "белый"};
    // Two significant digits as in SmdCode: 4700 gives exponent 2 and significant 47, so the bands
    // are жёлтый-фиолетовый-красный-золотой. The callers pass 100 Ω to 1 MΩ, so the exponent stays
    // from 1 to 5 and the significant value from 10 to 99, inside the table.
    const int exponent = int(std::floor(std::log10(AOhms) + 1e-9)) - 1;
    const long long significant = std::llround(AOhms / std::pow(10.0, exponent));
    QStringList bands;
    bands << U(colours[significant / 10]) << U(colours[significant % 10]);
    bands << (exponent >= 0 ? U(colours[exponent]) : U("золотой"));
    // The last band is always gold, the 5 % tolerance band.
    bands << U("золотой");
    return bands.join(QStringLiteral("-"));
}

// Capacitance in picofarads for type names and codes.
QString CapacitanceText(double APf)
{
    // APf is in picofarads, so 1e6 pF is 1 µF: 4.7e3 gives "4,7 нФ", 1e5 gives "100 нФ".
    if (APf >= 1e6)
        return Num(APf / 1e6).replace(QLatin1Char('.'), QLatin1Char(',')) + U(" мкФ");
    if (APf >= 1e3)
        return Num(APf / 1e3).replace(QLatin1Char('.'), QLatin1Char(',')) + U(" нФ");
    return Num(APf).replace(QLatin1Char('.'), QLatin1Char(',')) + U(" пФ");
}

// Three-figure code in picofarads: two significant digits and a count of zeros. 4.7e3 gives "472",
// 1e5 gives "104", 22 gives "220". Values below 10 pF only have their point turned into R, with no
// padding.
QString CapacitanceCode(double APf)
{
    if (APf < 10)
        return Num(APf).replace(QLatin1Char('.'), QLatin1Char('R'));
    const int exponent = int(std::floor(std::log10(APf) + 1e-9)) - 1;
    return QString::number(std::llround(APf / std::pow(10.0, exponent))) + QString::number(exponent);
}

// Adds the chip series, the through-hole metal-film series and the variable resistors, in that
// order.
void AddResistors(TList &AList)
{
    const double e12[] = {10, 22, 47, 100, 150, 220, 330, 470, 680, 1e3, 1.5e3, 2.2e3, 3.3e3,
                          4.7e3, 6.8e3, 1e4, 1.5e4, 2.2e4, 3.3e4, 4.7e4, 6.8e4, 1e5, 2.2e5, 4.7e5, 1e6};
    // Short list of seven values for the 0402 and 1206 chip sizes. Full sizes use the 25-value
    // list above.
    const double few[] = {100, 1e3, 4.7e3, 1e4, 4.7e4, 1e5, 1e6};
    struct TSize { const char *Case; double Power; bool Full; };
    const TSize sizes[] = {{"0402", 0.063, false}, {"0603", 0.1, true}, {"0805", 0.125, true}, {"1206", 0.25, false}};
    for (const TSize &size : sizes) {
        // Captures the loop's size. A 5 % chip gets suffix J and a three-digit code, a 1 % chip
        // gets F and a four-digit code: 0805 at 4.7 kΩ and 5 % becomes "RC0805-4K7-J", marked
        // "472".
        const auto add = [&](double AOhms, bool APrecise) {
            AList.Add("RES_SMD",
                      QStringLiteral("RC%1-%2-%3").arg(QLatin1String(size.Case), ResistanceCode(AOhms),
                                                       APrecise ? QStringLiteral("F") : QStringLiteral("J")),
                      // 0402 chips are too small to carry a marking.
                      QLatin1String(size.Case) == QLatin1String("0402") ? QString() : SmdCode(AOhms, APrecise ? 4 : 3),
                      size.Case, mkKestrel,
                      U("Чип-резистор %1 %2 ±%3%").arg(QLatin1String(size.Case), ResistanceText(AOhms)).arg(APrecise ? 1 : 5),
                      Join({Typ("R", AOhms), Typ("TOL", APrecise ? 1 : 5), Max("P", size.Power)}));
        };
        // 0603 and 0805 get all 25 values; 0402 and 1206 get the seven common ones.
        if (size.Full) {
            for (double ohms : e12)
                add(ohms, false);
        } else {
            for (double ohms : few)
                add(ohms, false);
        }
        // Only 0805 also gets seven 1 % types. The 1 kΩ, 10 kΩ and 100 kΩ values already exist as
        // J types, but the F suffix keeps the names distinct.
        if (QLatin1String(size.Case) == QLatin1String("0805")) {
            for (double ohms : {1e3, 2.49e3, 4.99e3, 1e4, 1.21e4, 4.99e4, 1e5})
                add(ohms, true);
        }
    }

    // Text is the power as written in the name. Count is how many entries of the values list this
    // power takes, counted from the start.
    struct TPower { const char *Text; double Watts; const char *Case; double Volts; int Count; };
    const TPower powers[] = {{"0,125", 0.125, "0207", 200, 6}, {"0,25", 0.25, "0207", 250, 10},
                             {"0,5", 0.5, "0309", 350, 6}, {"1", 1, "", 500, 4}, {"2", 2, "", 750, 2}};
    // The most common values come first, so a power with a small Count still gets them: the 2 W
    // series takes only 10 kΩ and 1 kΩ. No Count may exceed the list's ten entries.
    const double values[] = {1e4, 1e3, 100, 1e5, 4.7e3, 4.7e4, 220, 2.2e3, 2.2e4, 1e6};
    for (const TPower &power : powers) {
        for (int i = 0; i < power.Count; ++i) {
            const double ohms = values[i];
            // The marking is the colour code, for example "С2-23-0,25 4,7 кОм ±5%" marked
            // жёлтый-фиолетовый-красный-золотой. The 1 W and 2 W rows have an empty case.
            AList.Add("RES_TH", U("С2-23-%1 %2 ±5%").arg(U(power.Text), ResistanceText(ohms)), ColourCode(ohms),
                      power.Case, mkVolna, U("Металлоплёночный резистор %1 Вт").arg(U(power.Text)),
                      Join({Typ("R", ohms), Typ("TOL", 5), Max("P", power.Watts), Max("UMAX", power.Volts)}));
        }
    }

    // Listed one by one. Variable resistors get no marking, and the adjustment curve is stored as
    // a text parameter.
    struct TVar { const char *Name; const char *Case; int Maker; double Ohms; double Watts; const char *Curve; };
    const TVar variable[] = {
        {"СП3-4аМ 10 кОм", "", mkVolna, 1e4, 0.125, "А (линейная)"},
        {"СП4-1 4,7 кОм", "", mkVolna, 4.7e3, 0.5, "А (линейная)"},
        {"3296W-1-501", "3296W", mkKestrel, 500, 0.5, "линейная, 25 оборотов"},
        {"3296W-1-102", "3296W", mkKestrel, 1e3, 0.5, "линейная, 25 оборотов"},
        {"3296W-1-103", "3296W", mkKestrel, 1e4, 0.5, "линейная, 25 оборотов"},
        {"3296W-1-203", "3296W", mkKestrel, 2e4, 0.5, "линейная, 25 оборотов"},
        {"3296W-1-104", "3296W", mkKestrel, 1e5, 0.5, "линейная, 25 оборотов"},
        {"WH148 B10K", "Переменный 16 мм", mkKestrel, 1e4, 0.125, "B (линейная)"},
        {"WH148 B50K", "Переменный 16 мм", mkKestrel, 5e4, 0.125, "B (линейная)"},
        {"WH148 A100K", "Переменный 16 мм", mkKestrel, 1e5, 0.125, "A (логарифмическая)"},
        {"RK09 B10K", "", mkKestrel, 1e4, 0.05, "B (линейная)"},
        {"СП3-19а 1 кОм", "", mkVolna, 1e3, 0.5, "подстроечный"},
    };
    for (const TVar &var : variable) {
        AList.Add("RES_VAR", U(var.Name), QString(), var.Case, var.Maker, U("Переменный резистор"),
                  Join({Typ("R", var.Ohms), Max("P", var.Watts), Text("CURVE", U(var.Curve))}));
    }
}

void AddCapacitors(TList &AList)
{
    // Fifteen values in picofarads, from 10 pF to 10 µF.
    const double ceramic[] = {10, 22, 33, 100, 470, 1e3, 4.7e3, 1e4, 4.7e4, 1e5, 2.2e5, 4.7e5, 1e6, 4.7e6, 1e7};
    for (const char *size : {"0603", "0805"}) {
        // 0603 takes the first eleven values, up to 0,22 µF; 0805 takes all fifteen, up to 10 µF.
        const int count = QLatin1String(size) == QLatin1String("0603") ? 11 : 15;
        for (int i = 0; i < count; ++i) {
            const double pf = ceramic[i];
            // Up to 1 nF the dielectric is NP0, from 1 µF it is X5R, and between them X7R. The 1
            // µF-and-up parts are rated 16 V, the rest 50 V. For example, 0805 at 1e5 pF becomes
            // "CC0805-X7R-104-50V".
            const QString dielectric = pf <= 1e3 ? QStringLiteral("NP0") : pf >= 1e6 ? QStringLiteral("X5R") : QStringLiteral("X7R");
            const double volts = pf >= 1e6 ? 16 : 50;
            AList.Add("CAP_CER", QStringLiteral("CC%1-%2-%3-%4V").arg(QLatin1String(size), dielectric, CapacitanceCode(pf)).arg(volts),
                      QString(), size, mkKestrel, U("Керамический чип-конденсатор %1").arg(CapacitanceText(pf)),
                      Join({Typ("C", pf), Max("UMAX", volts), Text("TCC", dielectric)}));
        }
    }
    // Four fixed through-hole ceramic types whose markings are written out rather than computed.
    AList.Add("CAP_CER", U("К10-17Б Н90 0,1 мкФ"), U("104"), "Шаг 5 мм", mkVolna, U("Керамический выводной"),
              Join({Typ("C", 1e5), Max("UMAX", 50), Text("TCC", U("Н90"))}));
    AList.Add("CAP_CER", U("К10-17Б Н50 0,47 мкФ"), U("474"), "Шаг 5 мм", mkVolna, U("Керамический выводной"),
              Join({Typ("C", 4.7e5), Max("UMAX", 50), Text("TCC", U("Н50"))}));
    AList.Add("CAP_CER", U("К10-7В М1500 22 пФ"), U("22"), "Шаг 5 мм", mkVolna, U("Керамический дисковый"),
              Join({Typ("C", 22), Max("UMAX", 50), Text("TCC", U("М1500"))}));
    AList.Add("CAP_CER", U("К15-5 Н70 4700 пФ 1,6 кВ"), U("472"), "Шаг 5 мм", mkVolna, U("Высоковольтный"),
              Join({Typ("C", 4.7e3), Max("UMAX", 1600), Text("TCC", U("Н70"))}));

    // Capacitance in microfarads. The C parameter is passed in µF for these rows, while CAP_CER
    // rows pass pF and CAP_FILM rows pass nF.
    struct TEl { double Uf; double Volts; const char *Case; };
    const TEl electrolytic[] = {{10, 50, "Радиальный 5x11"}, {47, 25, "Радиальный 5x11"}, {100, 16, "Радиальный 5x11"},
                                {100, 25, "Радиальный 6,3x11"}, {220, 16, "Радиальный 6,3x11"}, {220, 35, "Радиальный 8x12"},
                                {470, 16, "Радиальный 8x12"}, {470, 25, "Радиальный 10x16"}, {1000, 16, "Радиальный 10x16"},
                                {1000, 25, "Радиальный 10x16"}};
    for (const TEl &el : electrolytic) {
        // The marking is written as on the can, for example "10µF 50V", with a 105 °C maximum
        // temperature.
        AList.Add("CAP_EL", U("ECAP %1 мкФ %2 В 105°C").arg(Num(el.Uf), Num(el.Volts)),
                  U("%1µF %2V").arg(Num(el.Uf), Num(el.Volts)), el.Case, mkKestrel, U("Алюминиевый электролитический"),
                  Join({Typ("C", el.Uf), Max("UMAX", el.Volts), Max("TMAX", 105)}));
    }
    // The К50-35 series carries no marking and an 85 °C maximum.
    const TEl k5035[] = {{1, 63, "Радиальный 5x11"}, {10, 25, "Радиальный 5x11"}, {22, 16, "Радиальный 5x11"},
                         {100, 25, "Радиальный 6,3x11"}, {470, 25, "Радиальный 10x16"}, {2200, 16, "Радиальный 10x16"}};
    for (const TEl &el : k5035) {
        AList.Add("CAP_EL", U("К50-35 %1 мкФ x %2 В").arg(Num(el.Uf), Num(el.Volts)), QString(), el.Case, mkVolna,
                  U("Оксидный алюминиевый"), Join({Typ("C", el.Uf), Max("UMAX", el.Volts), Max("TMAX", 85)}));
    }

    // Values in nanofarads. The name converts them to picofarads for CapacitanceText: 470 nF gives
    // "470 нФ", 1000 nF gives "1 мкФ". From 470 nF up the rating is 63 V instead of 250 V.
    const double film[] = {10, 22, 47, 100, 220, 470, 1000};
    for (double nf : film) {
        const double volts = nf >= 470 ? 63 : 250;
        AList.Add("CAP_FILM", U("К73-17 %1 x %2 В").arg(CapacitanceText(nf * 1e3)).arg(volts), QString(), "Шаг 5 мм", mkVolna,
                  U("Полиэтилентерефталатный"), Join({Typ("C", nf), Max("UMAX", volts)}));
    }
    for (double nf : {10.0, 100.0, 1000.0}) {
        // Marked with the picofarad code: 10 nF gives "103", 100 nF gives "104", 1000 nF gives
        // "105".
        AList.Add("CAP_FILM", U("MKT %1 100 В").arg(CapacitanceText(nf * 1e3)), CapacitanceCode(nf * 1e3), "Шаг 5 мм",
                  mkKestrel, U("Металлизированный полиэфирный"), Join({Typ("C", nf), Max("UMAX", 100)}));
    }
}

void AddDiodes(TList &AList)
{
    // Shared by rectifier and Schottky rows. Vf is stored as a typical value for rectifiers and as
    // a maximum for Schottky diodes.
    struct TRect { const char *Name; const char *Case; int Maker; double Vrrm; double If; double Vf; };
    const TRect rectifiers[] = {
        {"1N4001", "DO-41", mkSevPP, 50, 1, 1.1}, {"1N4002", "DO-41", mkSevPP, 100, 1, 1.1},
        {"1N4003", "DO-41", mkSevPP, 200, 1, 1.1}, {"1N4004", "DO-41", mkSevPP, 400, 1, 1.1},
        {"1N4005", "DO-41", mkSevPP, 600, 1, 1.1}, {"1N4006", "DO-41", mkSevPP, 800, 1, 1.1},
        {"1N4007", "DO-41", mkSevPP, 1000, 1, 1.1}, {"M7", "SMA", mkSevPP, 1000, 1, 1.1},
        {"1N5400", "DO-201AD", mkSevPP, 50, 3, 1.2}, {"1N5404", "DO-201AD", mkSevPP, 400, 3, 1.2},
        {"1N5408", "DO-201AD", mkSevPP, 1000, 3, 1.2}, {"RL207", "DO-41", mkOrion, 1000, 2, 1.1},
        {"КД213А", "", mkAtlant, 200, 10, 1.0}, {"КД226Д", "DO-201AD", mkAtlant, 800, 1.7, 1.4},
        {"КД209А", "", mkAtlant, 400, 0.7, 1.0}, {"КД243Ж", "DO-41", mkAtlant, 1000, 1, 1.1},
    };
    for (const TRect &d : rectifiers) {
        // The marking repeats the name. The description carries current and voltage through
        // NumText, for example "Выпрямительный диод 1 А 1000 В".
        AList.Add("DIODE_RECT", U(d.Name), U(d.Name), d.Case, d.Maker, U("Выпрямительный диод %1 А %2 В").arg(NumText(d.If), NumText(d.Vrrm)),
                  Join({Max("VRRM", d.Vrrm), Max("IF", d.If), Typ("VF", d.Vf)}));
    }
    // IfmA is the forward current in milliamps.
    struct TPulse { const char *Name; const char *Case; int Maker; double Vrrm; double IfmA; double Trr; };
    const TPulse pulse[] = {
        {"1N4148", "DO-35", mkSevPP, 100, 200, 4}, {"1N4448", "DO-35", mkSevPP, 100, 200, 4},
        {"LL4148", "SOD-80", mkSevPP, 100, 200, 4}, {"BAV99", "SOT-23", mkOrion, 70, 215, 6},
        {"КД522Б", "DO-35", mkAtlant, 50, 100, 4}, {"КД521А", "DO-35", mkAtlant, 75, 50, 4},
        {"Д9Б", "", mkAtlant, 10, 40, N}, {"FR107", "DO-41", mkOrion, 1000, 1000, 500},
        {"UF4007", "DO-41", mkOrion, 1000, 1000, 75},
    };
    for (const TPulse &d : pulse) {
        // Only 1N4148 gets a data-sheet path. The empty string before it fills the pinout
        // argument.
        AList.Add("DIODE_PULSE", U(d.Name), U(d.Name), d.Case, d.Maker, U("Импульсный диод"),
                  Join({Max("VRRM", d.Vrrm), Max("IF", d.IfmA), Max("TRR", d.Trr)}), "", 
                  QLatin1String(d.Name) == QLatin1String("1N4148") ? QStringLiteral("datasheets/1n4148.pdf") : QString());
    }
    const TRect schottky[] = {
        {"1N5817", "DO-41", mkOrion, 20, 1, 0.45}, {"1N5818", "DO-41", mkOrion, 30, 1, 0.55},
        {"1N5819", "DO-41", mkOrion, 40, 1, 0.6}, {"1N5822", "DO-201AD", mkOrion, 40, 3, 0.525},
        {"SS14", "SMA", mkOrion, 40, 1, 0.5}, {"SS34", "SMA", mkOrion, 40, 3, 0.5}, {"SS36", "SMB", mkOrion, 60, 3, 0.75},
        {"SB560", "DO-201AD", mkOrion, 60, 5, 0.7}, {"BAT54", "SOT-23", mkSevPP, 30, 0.2, 0.8},
        {"BAT85", "DO-35", mkSevPP, 30, 0.2, 0.8}, {"MBR1045", "TO-220", mkNordhall, 45, 10, 0.57},
    };
    for (const TRect &d : schottky) {
        AList.Add("DIODE_SCH", U(d.Name), U(d.Name), d.Case, d.Maker, U("Диод Шоттки"),
                  Join({Max("VRRM", d.Vrrm), Max("IF", d.If), Max("VF", d.Vf)}));
    }

    const double bzx[] = {2.7, 3.3, 3.6, 3.9, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1, 10, 12, 15, 18, 24};
    for (double volts : bzx) {
        // The point becomes V: 4.7 gives "4V7". Below 10 V the name is "BZX55C4V7" and the marking
        // "4V7"; from 10 V up the name is "BZX55C12" and the marking "12V". UZ spans ±5 % around
        // the nominal voltage.
        const QString code = Num(volts).replace(QLatin1Char('.'), QLatin1Char('V'));
        const QString marking = volts < 10 ? code : code + QLatin1Char('V');
        AList.Add("ZENER", QStringLiteral("BZX55C%1").arg(volts < 10 ? code : Num(volts)), marking, "DO-35", mkSevPP,
                  U("Стабилитрон 0,5 Вт %1 В").arg(Num(volts).replace(QLatin1Char('.'), QLatin1Char(','))),
                  Join({P("UZ", volts * 0.95, volts, volts * 1.05), Max("P", 0.5), Typ("IZ", 5)}));
    }
    // IzmA is the test current in milliamps.
    struct TZener { const char *Name; const char *Case; int Maker; double Volts; double Watts; double IzmA; };
    const TZener zeners[] = {
        {"1N4733A", "DO-41", mkSevPP, 5.1, 1, 49}, {"1N4734A", "DO-41", mkSevPP, 5.6, 1, 45},
        {"1N4735A", "DO-41", mkSevPP, 6.2, 1, 41}, {"1N4739A", "DO-41", mkSevPP, 9.1, 1, 28},
        {"1N4742A", "DO-41", mkSevPP, 12, 1, 21}, {"1N4744A", "DO-41", mkSevPP, 15, 1, 17},
        {"BZV55C5V1", "SOD-80", mkSevPP, 5.1, 0.5, 5}, {"BZV55C3V3", "SOD-80", mkSevPP, 3.3, 0.5, 5},
        {"BZV55C12", "SOD-80", mkSevPP, 12, 0.5, 5},
        {"КС147А", "", mkAtlant, 4.7, 0.3, 10}, {"КС156А", "", mkAtlant, 5.6, 0.3, 10}, {"КС168А", "", mkAtlant, 6.8, 0.3, 10},
        {"КС175А", "", mkAtlant, 7.5, 0.15, 5}, {"КС191Ж", "", mkAtlant, 9.1, 0.15, 5},
        {"Д814А", "", mkAtlant, 7.75, 0.34, 5}, {"Д814Д", "", mkAtlant, 12.75, 0.34, 5},
    };
    for (const TZener &z : zeners) {
        // These zeners get a wider ±6 % UZ span than the BZX55C series.
        AList.Add("ZENER", U(z.Name), U(z.Name), z.Case, z.Maker,
                  U("Стабилитрон %1 Вт").arg(Num(z.Watts).replace(QLatin1Char('.'), QLatin1Char(','))),
                  Join({P("UZ", z.Volts * 0.94, z.Volts, z.Volts * 1.06), Max("P", z.Watts), Typ("IZ", z.IzmA)}));
    }
}

void AddTransistors(TList &AList)
{
    // The gain range runs from HfeMin to HfeMax; Ic and Pc are maximum ratings.
    struct TBjt { const char *Name; bool Npn; const char *Case; const char *Pinout; int Maker;
                  double Uce; double Ic; double HfeMin; double HfeMax; double Pc; double Ft; };
    const TBjt bjts[] = {
        {"BC547B", true, "TO-92", "CBE", mkSevPP, 45, 0.1, 200, 450, 0.5, 300},
        {"BC557B", false, "TO-92", "CBE", mkSevPP, 45, 0.1, 220, 475, 0.5, 150},
        {"BC337-40", true, "TO-92", "CBE", mkSevPP, 45, 0.8, 250, 630, 0.625, 100},
        {"BC327-40", false, "TO-92", "CBE", mkSevPP, 45, 0.8, 250, 630, 0.625, 100},
        {"2N2222A", true, "TO-92", "EBC", mkOrion, 40, 0.6, 100, 300, 0.5, 300},
        {"2N2907A", false, "TO-92", "EBC", mkOrion, 60, 0.6, 100, 300, 0.4, 200},
        {"2N3904", true, "TO-92", "EBC", mkOrion, 40, 0.2, 100, 300, 0.625, 300},
        {"2N3906", false, "TO-92", "EBC", mkOrion, 40, 0.2, 100, 300, 0.625, 250},
        {"2N5551", true, "TO-92", "EBC", mkOrion, 160, 0.6, 80, 250, 0.625, 100},
        {"2N5401", false, "TO-92", "EBC", mkOrion, 150, 0.6, 60, 240, 0.625, 100},
        {"S8050", true, "TO-92", "EBC", mkOrion, 25, 0.5, 120, 400, 0.625, 150},
        {"S8550", false, "TO-92", "EBC", mkOrion, 25, 0.5, 120, 400, 0.625, 150},
        {"BD139", true, "TO-126", "ECB", mkNordhall, 80, 1.5, 40, 250, 12.5, 190},
        {"BD140", false, "TO-126", "ECB", mkNordhall, 80, 1.5, 40, 250, 12.5, 190},
        {"TIP31C", true, "TO-220", "BCE", mkNordhall, 100, 3, 25, 50, 40, 3},
        {"TIP32C", false, "TO-220", "BCE", mkNordhall, 100, 3, 25, 50, 40, 3},
        {"TIP41C", true, "TO-220", "BCE", mkNordhall, 100, 6, 15, 75, 65, 3},
        {"TIP42C", false, "TO-220", "BCE", mkNordhall, 100, 6, 15, 75, 65, 3},
        {"TIP120", true, "TO-220", "BCE", mkNordhall, 60, 5, 1000, N, 65, N},
        {"TIP122", true, "TO-220", "BCE", mkNordhall, 100, 5, 1000, N, 65, N},
        {"MJE13005", true, "TO-220", "BCE", mkNordhall, 400, 4, 10, 60, 75, 4},
        {"КТ315Б", true, "КТ-13", "", mkAtlant, 20, 0.1, 50, 350, 0.15, 250},
        {"КТ361Б", false, "КТ-13", "", mkAtlant, 20, 0.05, 50, 350, 0.15, 250},
        {"КТ815Г", true, "TO-126", "ECB", mkAtlant, 80, 1.5, 30, N, 10, 3},
        {"КТ814Г", false, "TO-126", "ECB", mkAtlant, 80, 1.5, 30, N, 10, 3},
        {"КТ817Г", true, "TO-126", "ECB", mkAtlant, 80, 3, 25, N, 25, 3},
        {"КТ816Г", false, "TO-126", "ECB", mkAtlant, 80, 3, 25, N, 25, 3},
        {"КТ819Г", true, "TO-220", "BCE", mkAtlant, 100, 10, 12, N, 60, 3},
        {"КТ818Г", false, "TO-220", "BCE", mkAtlant, 90, 10, 12, N, 60, 3},
        {"КТ3102Е", true, "КТ-26", "", mkAtlant, 50, 0.1, 400, 1000, 0.25, 300},
        {"КТ3107Б", false, "КТ-26", "", mkAtlant, 50, 0.1, 120, 220, 0.3, 200},
        {"MMBT3904", true, "SOT-23", "BEC", mkOrion, 40, 0.2, 100, 300, 0.35, 300},
        {"MMBT3906", false, "SOT-23", "BEC", mkOrion, 40, 0.2, 100, 300, 0.35, 250},
        {"BC847B", true, "SOT-23", "BEC", mkSevPP, 45, 0.1, 200, 450, 0.25, 100},
        {"BC857B", false, "SOT-23", "BEC", mkSevPP, 45, 0.1, 220, 475, 0.25, 100},
    };
    // SOT-23 parts get no marking; every other case is marked with the type name. The pinout goes
    // last and is empty for the КТ-13 and КТ-26 parts.
    for (const TBjt &t : bjts) {
        const QString structure = t.Npn ? QStringLiteral("n-p-n") : QStringLiteral("p-n-p");
        const QString marking = QLatin1String(t.Case) == QLatin1String("SOT-23") ? QString() : U(t.Name);
        AList.Add("TR_BJT", U(t.Name), marking, t.Case, t.Maker, U("Биполярный транзистор %1").arg(structure),
                  Join({Text("TYPE", structure), Max("UCE", t.Uce), Max("IC", t.Ic), P("HFE", t.HfeMin, N, t.HfeMax),
                        Max("PC", t.Pc), Typ("FT", t.Ft)}),
                  t.Pinout);
    }

    // On-resistances in milliohms, the unit of the class's parameter.
    struct TFet { const char *Name; bool NChannel; const char *Case; const char *Pinout; int Maker;
                  double Uds; double Id; double RdsMilliohms; double Ugs; bool Logic; };
    // Ugs is negative for the p-channel parts. Logic is stored as the LL flag.
    const TFet fets[] = {
        {"2N7000", true, "TO-92", "SGD", mkOrion, 60, 0.2, 5000, 2.1, true},
        {"BS170", true, "TO-92", "DGS", mkOrion, 60, 0.5, 5000, 2.1, true},
        {"IRF540N", true, "TO-220", "GDS", mkNordhall, 100, 33, 44, 3, false},
        {"IRF9540N", false, "TO-220", "GDS", mkNordhall, 100, 23, 117, -3, false},
        {"IRFZ44N", true, "TO-220", "GDS", mkNordhall, 55, 49, 17.5, 3, false},
        {"IRF3205", true, "TO-220", "GDS", mkNordhall, 55, 110, 8, 3, false},
        {"IRLZ44N", true, "TO-220", "GDS", mkNordhall, 55, 47, 22, 1.5, true},
        {"IRF740", true, "TO-220", "GDS", mkNordhall, 400, 10, 550, 3, false},
        {"IRF840", true, "TO-220", "GDS", mkNordhall, 500, 8, 850, 3, false},
        {"IRF4905", false, "TO-220", "GDS", mkNordhall, 55, 74, 20, -3, false},
        {"AO3400", true, "SOT-23", "GSD", mkOrion, 30, 5.7, 33, 1.05, true},
        {"AO3401", false, "SOT-23", "GSD", mkOrion, 30, 4, 60, -0.9, true},
        {"SI2302", true, "SOT-23", "GSD", mkOrion, 20, 2.8, 85, 0.65, true},
        {"BSS138", true, "SOT-23", "GSD", mkOrion, 50, 0.22, 3500, 1.3, true},
        {"IRLML2502", true, "SOT-23", "GSD", mkNordhall, 20, 4.2, 45, 0.8, true},
        {"КП303Е", true, "", "", mkAtlant, 25, 0.02, N, N, false},
        {"КП501А", true, "TO-92", "", mkAtlant, 240, 0.18, 10000, 2, false},
    };
    // As for bipolar parts, SOT-23 field-effect transistors get no marking.
    for (const TFet &t : fets) {
        const QString channel = t.NChannel ? U("n-канал") : U("p-канал");
        AList.Add("TR_FET", U(t.Name), QLatin1String(t.Case) == QLatin1String("SOT-23") ? QString() : U(t.Name), t.Case,
                  t.Maker, U("Полевой транзистор, %1").arg(channel),
                  Join({Text("TYPE", channel), Max("UDS", t.Uds), Max("ID", t.Id), Max("RDS", t.RdsMilliohms), Typ("UGS", t.Ugs),
                        Bool("LL", t.Logic)}),
                  t.Pinout);
    }
}

} // namespace

// The list is built on the first call only. C++ makes the static's initialisation run once even
// with concurrent callers, and the returned reference stays valid for the rest of the program.
const std::vector<TKVDemoType> &KVDemoTypes()
{
    static const std::vector<TKVDemoType> types = [] {
        std::vector<TKVDemoType> list;
        // The adders share the TList wrapper around the vector, while microcircuits are added
        // through the vector itself after all the other groups.
        TList adder{list};
        AddResistors(adder);
        AddCapacitors(adder);
        AddDiodes(adder);
        AddTransistors(adder);
        KVDemoAddMicrocircuits(list);
        return list;
    }();
    return types;
}
