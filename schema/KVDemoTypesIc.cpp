/*
 * Builds the microcircuit, connector, crystal, inductor and LED part types for the demonstration
 * catalogue. Each helper in the anonymous namespace keeps a local table of rows and loops over it,
 * turning every row into one TList::Add call. Each call passes a type code, a name, a marking, a
 * case, a maker, a description and a parameter string built by Join; many calls also pass a pinout
 * key, and two of them pass a datasheet path. KVDemoAddMicrocircuits wraps the caller's vector in
 * a single TList and runs the helpers against it in a fixed order.
 */
#include "schema/KVDemoBuild.h"

// Microcircuits, connectors, crystals, inductors and LEDs of the
// demonstration catalogue.

using namespace KVDemo;

namespace {

// Op-amps and comparators share one table; the part name is passed both as name and as marking,
// and supply voltage goes in as a VCC range with N in its middle slot.
void AddOpAmps(TList &AList)
{
    // Rows are aggregate-initialised, so every row must list its values in exactly this field
    // order; a swapped column would silently land in the wrong parameter.
    struct TOpAmp { const char *Name; const char *Case; const char *Pinout; int Maker; int Channels;
                    double VccMin; double VccMax; double Gbw; double Sr; double Vos; const char *Description; };
    const TOpAmp opamps[] = {
        {"LM358N", "DIP-8", "OPAMP2", mkOrion, 2, 3, 32, 1, 0.3, 7, "Сдвоенный ОУ с однополярным питанием"},
        {"LM358DR", "SO-8", "OPAMP2", mkOrion, 2, 3, 32, 1, 0.3, 7, "Сдвоенный ОУ с однополярным питанием"},
        {"LM324N", "DIP-14", "OPAMP4", mkOrion, 4, 3, 32, 1.2, 0.5, 7, "Счетверённый ОУ"},
        {"LM324DR", "SOIC-14", "OPAMP4", mkOrion, 4, 3, 32, 1.2, 0.5, 7, "Счетверённый ОУ"},
        {"TL071CP", "DIP-8", "OPAMP1", mkOrion, 1, 7, 36, 3, 13, 10, "ОУ с полевыми транзисторами на входе"},
        {"TL072CP", "DIP-8", "OPAMP2", mkOrion, 2, 7, 36, 3, 13, 10, "Сдвоенный ОУ с полевыми транзисторами на входе"},
        {"TL074CN", "DIP-14", "OPAMP4", mkOrion, 4, 7, 36, 3, 13, 10, "Счетверённый ОУ с полевыми транзисторами на входе"},
        {"NE5532P", "DIP-8", "OPAMP2", mkOrion, 2, 10, 30, 10, 9, 4, "Сдвоенный малошумящий ОУ для звуковых трактов"},
        {"NE5534P", "DIP-8", "OPAMP1", mkOrion, 1, 10, 30, 10, 13, 4, "Малошумящий ОУ"},
        {"UA741CP", "DIP-8", "OPAMP1", mkOrion, 1, 10, 36, 1, 0.5, 6, "ОУ общего применения"},
        {"OP07CP", "DIP-8", "OPAMP1", mkOrion, 1, 6, 36, 0.6, 0.3, 0.15, "Прецизионный ОУ"},
        {"MCP6002-I/P", "DIP-8", "OPAMP2", mkArdent, 2, 1.8, 6, 1, 0.6, 4.5, "Сдвоенный ОУ rail-to-rail"},
        {"LM393N", "DIP-8", "OPAMP2", mkOrion, 2, 2, 36, N, N, 5, "Сдвоенный компаратор"},
        {"LM339N", "DIP-14", "", mkOrion, 4, 2, 36, N, N, 5, "Счетверённый компаратор"},
        {"К140УД7", "", "", mkAtlant, 1, 10, 36, 0.8, 0.3, 9, "ОУ общего применения, металлостеклянный корпус"},
        {"К140УД608", "", "", mkAtlant, 1, 10, 36, 1, 0.3, 5, "ОУ общего применения"},
        {"К544УД2А", "", "", mkAtlant, 1, 10, 33, 15, 20, 30, "Быстродействующий ОУ с полевыми транзисторами на входе"},
        {"КР1040УД1", "DIP-8", "OPAMP2", mkAtlant, 2, 3, 30, 0.8, 0.3, 5, "Сдвоенный ОУ"},
    };
    // Rows with an empty case or pinout string pass that empty string through unchanged, as the
    // Soviet-numbered parts and LM339N do.
    for (const TOpAmp &o : opamps) {
        // Only LM358N gets a datasheet path; LM358DR, with otherwise identical data, gets an empty
        // QString because the check compares the full name.
        AList.Add("IC_OPAMP", U(o.Name), U(o.Name), o.Case, o.Maker, U(o.Description),
                  Join({Typ("CH", o.Channels), P("VCC", o.VccMin, N, o.VccMax), Typ("GBW", o.Gbw), Typ("SR", o.Sr),
                        Max("VOS", o.Vos)}),
                  o.Pinout, QLatin1String(o.Name) == QLatin1String("LM358N") ? U("datasheets/lm358.pdf") : QString());
    }
}

// Voltage regulators and references; output and input limits are passed as ranges, with the
// output's typical value in the middle slot.
void AddRegulators(TList &AList)
{
    // For negative regulators the Min fields hold the more negative number, e.g. LM7905CT has
    // UoutMin -5.2, UoutMax -4.8 and input -35 to -7. Adjustable rows put N in Uout, and TL431ACLP
    // puts N in both input bounds.
    struct TReg { const char *Name; const char *Case; const char *Pinout; int Maker; double UoutMin; double Uout;
                  double UoutMax; double Iout; double UinMin; double UinMax; const char *Kind; };
    const TReg regulators[] = {
        {"LM7805CT", "TO-220", "REG78", mkOrion, 4.8, 5, 5.2, 1.5, 7, 35, "линейный"},
        {"LM7809CT", "TO-220", "REG78", mkOrion, 8.65, 9, 9.35, 1.5, 11, 35, "линейный"},
        {"LM7812CT", "TO-220", "REG78", mkOrion, 11.5, 12, 12.5, 1.5, 14.5, 35, "линейный"},
        {"LM7815CT", "TO-220", "REG78", mkOrion, 14.4, 15, 15.6, 1.5, 17.5, 35, "линейный"},
        {"LM7905CT", "TO-220", "REG79", mkOrion, -5.2, -5, -4.8, 1.5, -35, -7, "линейный отрицательный"},
        {"LM7912CT", "TO-220", "REG79", mkOrion, -12.5, -12, -11.5, 1.5, -35, -14.5, "линейный отрицательный"},
        {"78L05", "TO-92", "REG78L", mkOrion, 4.8, 5, 5.2, 0.1, 7, 30, "линейный"},
        {"LM317T", "TO-220", "REG317", mkOrion, 1.25, N, 37, 1.5, 3, 40, "линейный регулируемый"},
        {"LM337T", "TO-220", "", mkOrion, -37, N, -1.25, 1.5, -40, -3, "линейный регулируемый отрицательный"},
        {"LM1117IMP-3.3", "SOT-223", "REG1117", mkOrion, 3.27, 3.3, 3.33, 0.8, 4.75, 15, "линейный LDO"},
        {"AMS1117-3.3", "SOT-223", "REG1117", mkOrion, 3.27, 3.3, 3.33, 1, 4.5, 15, "линейный LDO"},
        {"AMS1117-5.0", "SOT-223", "REG1117", mkOrion, 4.95, 5, 5.05, 1, 6.5, 15, "линейный LDO"},
        {"LD1117S33", "SOT-223", "REG1117", mkOrion, 3.27, 3.3, 3.33, 0.8, 4.6, 15, "линейный LDO"},
        {"LM2596S-5.0", "TO-263-5", "LM2596", mkOrion, 4.8, 5, 5.2, 3, 7, 40, "импульсный понижающий"},
        {"LM2596S-ADJ", "TO-263-5", "LM2596", mkOrion, 1.23, N, 37, 3, 4.5, 40, "импульсный понижающий"},
        {"MC34063AP", "DIP-8", "", mkOrion, 1.25, N, 40, 1.5, 3, 40, "импульсный, повышающий и понижающий"},
        {"TL431ACLP", "TO-92", "TL431", mkOrion, 2.495, N, 36, 0.1, N, N, "параллельный, источник опорного напряжения"},
        {"КР142ЕН5А", "TO-220", "REG78", mkAtlant, 4.9, 5, 5.1, 2, 7.5, 15, "линейный"},
        {"КР142ЕН8Б", "TO-220", "REG78", mkAtlant, 11.6, 12, 12.4, 1.5, 15, 35, "линейный"},
        {"КР142ЕН12А", "TO-220", "REG317", mkAtlant, 1.2, N, 37, 1, 5, 45, "линейный регулируемый"},
    };
    for (const TReg &r : regulators) {
        // Kind is used twice: once formatted into the description sentence and once stored as the
        // KIND text parameter, so the two always match.
        AList.Add("IC_REG", U(r.Name), U(r.Name), r.Case, r.Maker, U("Стабилизатор напряжения, %1").arg(U(r.Kind)),
                  Join({P("UOUT", r.UoutMin, r.Uout, r.UoutMax), Max("IOUT", r.Iout), P("UIN", r.UinMin, N, r.UinMax),
                        Text("KIND", U(r.Kind))}),
                  r.Pinout);
    }
}

// Logic ICs and, further down, 555-type timers, all added with the name doubling as the marking.
void AddLogic(TList &AList)
{
    // Family and Function are free text; Function serves both as the description and as the FUNC
    // parameter.
    struct TLogic { const char *Name; const char *Case; const char *Pinout; int Maker; const char *Family;
                    const char *Function; double VccMin; double VccMax; };
    const TLogic logic[] = {
        {"74HC00N", "DIP-14", "GATE2x4", mkArdent, "74HC", "4 элемента 2И-НЕ", 2, 6},
        {"74HC02N", "DIP-14", "NOR2x4", mkArdent, "74HC", "4 элемента 2ИЛИ-НЕ", 2, 6},
        {"74HC04N", "DIP-14", "INV6", mkArdent, "74HC", "6 инверторов", 2, 6},
        {"74HC08N", "DIP-14", "GATE2x4", mkArdent, "74HC", "4 элемента 2И", 2, 6},
        {"74HC14N", "DIP-14", "INV6", mkArdent, "74HC", "6 инверторов с триггером Шмитта", 2, 6},
        {"74HC32N", "DIP-14", "GATE2x4", mkArdent, "74HC", "4 элемента 2ИЛИ", 2, 6},
        {"74HC74N", "DIP-14", "HC74", mkArdent, "74HC", "2 D-триггера", 2, 6},
        {"74HC86N", "DIP-14", "GATE2x4", mkArdent, "74HC", "4 элемента исключающее ИЛИ", 2, 6},
        {"74HC125N", "DIP-14", "", mkArdent, "74HC", "4 буфера с третьим состоянием", 2, 6},
        {"74HC138N", "DIP-16", "", mkArdent, "74HC", "Дешифратор 3 в 8", 2, 6},
        {"74HC164N", "DIP-14", "", mkArdent, "74HC", "Сдвиговый регистр 8 бит", 2, 6},
        {"74HC165N", "DIP-16", "", mkArdent, "74HC", "Сдвиговый регистр с параллельной загрузкой", 2, 6},
        {"74HC244N", "DIP-20", "", mkArdent, "74HC", "8 буферов с третьим состоянием", 2, 6},
        {"74HC245N", "DIP-20", "", mkArdent, "74HC", "Шинный приёмопередатчик", 2, 6},
        {"74HC373N", "DIP-20", "", mkArdent, "74HC", "8 D-защёлок", 2, 6},
        {"74HC595N", "DIP-16", "HC595", mkArdent, "74HC", "Сдвиговый регистр с защёлкой", 2, 6},
        {"74HC595D", "SOIC-16", "HC595", mkArdent, "74HC", "Сдвиговый регистр с защёлкой", 2, 6},
        {"CD4011BE", "DIP-14", "CD4011", mkOrion, "CD4000", "4 элемента 2И-НЕ", 3, 18},
        {"CD4013BE", "DIP-14", "CD4013", mkOrion, "CD4000", "2 D-триггера", 3, 18},
        {"CD4017BE", "DIP-16", "", mkOrion, "CD4000", "Десятичный счётчик с дешифратором", 3, 18},
        {"CD4040BE", "DIP-16", "", mkOrion, "CD4000", "12-разрядный двоичный счётчик", 3, 18},
        {"CD4051BE", "DIP-16", "", mkOrion, "CD4000", "Аналоговый мультиплексор 8:1", 3, 18},
        {"CD4060BE", "DIP-16", "", mkOrion, "CD4000", "14-разрядный счётчик с генератором", 3, 18},
        {"CD4066BE", "DIP-14", "", mkOrion, "CD4000", "4 двунаправленных ключа", 3, 18},
        {"К561ЛА7", "DIP-14", "CD4011", mkAtlant, "К561", "4 элемента 2И-НЕ", 3, 15},
        {"К561ЛЕ5", "DIP-14", "", mkAtlant, "К561", "4 элемента 2ИЛИ-НЕ", 3, 15},
        {"К561ТМ2", "DIP-14", "CD4013", mkAtlant, "К561", "2 D-триггера", 3, 15},
        {"К561ИЕ8", "DIP-16", "", mkAtlant, "К561", "Десятичный счётчик с дешифратором", 3, 15},
        {"К155ЛА3", "DIP-14", "GATE2x4", mkAtlant, "К155", "4 элемента 2И-НЕ", 4.75, 5.25},
        {"К555ЛА3", "DIP-14", "GATE2x4", mkAtlant, "К555", "4 элемента 2И-НЕ", 4.75, 5.25},
    };
    // Each logic row yields a family, a function and a VCC range; there are no typical or maximum
    // numeric parameters here.
    for (const TLogic &l : logic) {
        AList.Add("IC_LOGIC", U(l.Name), U(l.Name), l.Case, l.Maker, U(l.Function),
                  Join({Text("FAM", U(l.Family)), Text("FUNC", U(l.Function)), P("VCC", l.VccMin, N, l.VccMax)}),
                  l.Pinout);
    }

    // Timer rows are kept apart from logic rows because they carry a maximum frequency instead of
    // a family and function.
    struct TTimer { const char *Name; const char *Case; const char *Pinout; int Maker; double VccMin; double VccMax; double Fmax; };
    const TTimer timers[] = {
        {"NE555P", "DIP-8", "TIMER555", mkOrion, 4.5, 16, 500}, {"NE555D", "SO-8", "TIMER555", mkOrion, 4.5, 16, 500},
        {"ICM7555IPA", "DIP-8", "TIMER555", mkOrion, 2, 18, 1000}, {"КР1006ВИ1", "DIP-8", "TIMER555", mkAtlant, 4.5, 15, 500},
        {"NE556N", "DIP-14", "", mkOrion, 4.5, 16, 500},
    };
    // All timers share one fixed description, and only NE555P receives a datasheet path; NE555D
    // and the others get an empty QString.
    for (const TTimer &t : timers) {
        AList.Add("IC_TIMER", U(t.Name), U(t.Name), t.Case, t.Maker, U("Интегральный таймер"),
                  Join({P("VCC", t.VccMin, N, t.VccMax), Max("FMAX", t.Fmax)}), t.Pinout,
                  QLatin1String(t.Name) == QLatin1String("NE555P") ? U("datasheets/ne555.pdf") : QString());
    }
}

// Microcontrollers; every row is added with mkArdent as maker, since the table has no maker
// column.
void AddMicrocontrollers(TList &AList)
{
    // Flash and Ram are doubles so that small parts can hold fractional values such as 0.0625; Io
    // is an int but is passed through the same Typ call as the other counts.
    struct TMcu { const char *Name; const char *Case; const char *Pinout; const char *Core; double Flash; double Ram;
                  double Fclk; double VccMin; double VccMax; int Io; };
    const TMcu mcus[] = {
        {"ATmega8A-PU", "DIP-28", "MEGA328DIP", "AVR", 8, 1, 16, 2.7, 5.5, 23},
        {"ATmega328P-PU", "DIP-28", "MEGA328DIP", "AVR", 32, 2, 20, 1.8, 5.5, 23},
        {"ATmega328P-AU", "TQFP-32", "", "AVR", 32, 2, 20, 1.8, 5.5, 23},
        {"ATmega16A-PU", "DIP-40", "", "AVR", 16, 1, 16, 2.7, 5.5, 32},
        {"ATmega32A-AU", "TQFP-44", "", "AVR", 32, 2, 16, 2.7, 5.5, 32},
        {"ATtiny13A-PU", "DIP-8", "TINY8", "AVR", 1, 0.0625, 20, 1.8, 5.5, 6},
        {"ATtiny85-20PU", "DIP-8", "TINY8", "AVR", 8, 0.5, 20, 2.7, 5.5, 6},
        {"ATtiny2313A-PU", "DIP-20", "", "AVR", 2, 0.125, 20, 1.8, 5.5, 18},
        {"PIC12F675-I/P", "DIP-8", "PIC8", "PIC mid-range", 1.75, 0.0625, 20, 2, 5.5, 6},
        {"PIC16F628A-I/P", "DIP-18", "", "PIC mid-range", 3.5, 0.219, 20, 2, 5.5, 16},
        {"PIC16F877A-I/P", "DIP-40", "", "PIC mid-range", 14, 0.368, 20, 4, 5.5, 33},
        {"STM32F103C8T6", "LQFP-48", "", "ARM Cortex-M3", 64, 20, 72, 2, 3.6, 37},
        {"STM32F030F4P6", "TSSOP-20", "", "ARM Cortex-M0", 16, 4, 48, 2.4, 3.6, 15},
        {"STM8S003F3P6", "TSSOP-20", "", "STM8", 8, 1, 16, 2.95, 5.5, 16},
    };
    // The core name goes into both the description text and the CORE parameter.
    for (const TMcu &m : mcus) {
        AList.Add("IC_MCU", U(m.Name), U(m.Name), m.Case, mkArdent, U("Микроконтроллер %1").arg(U(m.Core)),
                  Join({Text("CORE", U(m.Core)), Typ("FLASH", m.Flash), Typ("RAM", m.Ram), Max("FCLK", m.Fclk),
                        P("VCC", m.VccMin, N, m.VccMax), Typ("IO", m.Io)}),
                  m.Pinout);
    }
}

// Connectors carry no pinout and no marking.
void AddConnectors(TList &AList)
{
    // Case here is descriptive text rather than a package code and may be empty, as for DB-25M and
    // the USB sockets.
    struct TConn { const char *Name; const char *Case; int Pins; double Pitch; double Imax; const char *Description; };
    const TConn connectors[] = {
        {"PLS-40", "Штыревой 2,54 мм", 40, 2.54, 3, "Вилка штыревая однорядная"},
        {"PLD-2x20", "Штыревой 2,54 мм", 40, 2.54, 3, "Вилка штыревая двухрядная"},
        {"PBS-40", "Штыревой 2,54 мм", 40, 2.54, 3, "Гнездо однорядное"},
        {"PBD-2x20", "Штыревой 2,54 мм", 40, 2.54, 3, "Гнездо двухрядное"},
        {"IDC-10MS", "IDC", 10, 2.54, 1, "Вилка на плату для плоского кабеля"},
        {"IDC-16MS", "IDC", 16, 2.54, 1, "Вилка на плату для плоского кабеля"},
        {"IDC-40MS", "IDC", 40, 2.54, 1, "Вилка на плату для плоского кабеля"},
        {"DB-9M", "DB-9 (на панель)", 9, 2.77, 5, "Вилка D-Sub"},
        {"DB-9F", "DB-9 (на панель)", 9, 2.77, 5, "Розетка D-Sub"},
        {"DB-25M", "", 25, 2.77, 5, "Вилка D-Sub"},
        {"USB-B", "USB (на плату)", 4, 2.5, 1.5, "Гнездо USB тип B"},
        {"USB mini-B", "", 5, 0.8, 1, "Гнездо USB mini-B"},
        {"USB micro-B", "", 5, 0.65, 1.8, "Гнездо USB micro-B"},
        {"USB Type-C 16P", "", 16, 0.5, 3, "Гнездо USB Type-C"},
        {"DC-005", "", 3, N, 3, "Гнездо питания 5,5 x 2,1 мм"},
        {"KF301-2P", "Клеммник 5 мм", 2, 5, 10, "Клеммник винтовой"},
        {"KF301-3P", "Клеммник 5 мм", 3, 5, 10, "Клеммник винтовой"},
        {"XH2.54-2P", "", 2, 2.5, 3, "Вилка на плату, с защёлкой"},
        {"XH2.54-4P", "", 4, 2.5, 3, "Вилка на плату, с защёлкой"},
        {"RJ-45 8P8C", "", 8, 1.02, 1.5, "Гнездо сетевое"},
        {"Гнездо 3,5 мм PJ-307", "", 5, N, 1, "Аудиогнездо стерео"},
    };
    // Each connector is added with an empty marking and mkTerra as maker; a row with N for Pitch,
    // such as DC-005, passes that N to the PITCH parameter.
    for (const TConn &c : connectors) {
        AList.Add("CONN", U(c.Name), QString(), c.Case, mkTerra, U(c.Description),
                  Join({Typ("PINS", c.Pins), Typ("PITCH", c.Pitch), Max("IMAX", c.Imax)}));
    }
}

// Crystals are generated partly from frequency lists and partly as single entries; inductors
// follow from a table.
void AddCrystalsAndInductors(TList &AList)
{
    // HC-49S crystals: the frequency in MHz drives the name, the marking and the F parameter.
    for (double mhz : {4.0, 8.0, 11.0592, 12.0, 16.0, 20.0, 25.0}) {
        // The marking is printed with a point; the name is Russian text.
        const QString text = QString::number(mhz, 'f', mhz == 11.0592 ? 4 : 3);
        // The comma replacement runs on a copy made by QString(text), so the marking keeps its
        // point: 16.0 gives the name "HC-49S 16,000 МГц" and the marking "16.000".
        AList.Add("XTAL", U("HC-49S %1 МГц").arg(QString(text).replace(QLatin1Char('.'), QLatin1Char(','))), text, "HC-49S", mkMeridian, U("Кварцевый резонатор"),
                  Join({Typ("F", mhz), Typ("CL", 20), Max("TOL", 30)}));
    }
    // The 4.194304 MHz crystal is outside the loop because it uses the HC-49U case, a load
    // capacitance of 16 and six decimals in its name.
    AList.Add("XTAL", U("HC-49U 4,194304 МГц"), QStringLiteral("4.194304"), "HC-49U", mkMeridian, U("Кварцевый резонатор"),
              Join({Typ("F", 4.194304), Typ("CL", 16), Max("TOL", 30)}));
    // SMD crystals take their name text from Num without any point-to-comma replacement and get no
    // marking.
    for (double mhz : {8.0, 12.0, 16.0, 25.0}) {
        AList.Add("XTAL", U("X3225 %1 МГц").arg(Num(mhz)), QString(), "SMD-3225", mkMeridian, U("Кварцевый резонатор SMD"),
                  Join({Typ("F", mhz), Typ("CL", 12), Max("TOL", 20)}));
    }
    // F is given in the same unit as the MHz entries, so 32,768 kHz appears as 0.032768.
    AList.Add("XTAL", U("Кварц 32,768 кГц 2x6"), QString(), "Цилиндр 2x6", mkMeridian, U("Часовой кварцевый резонатор"),
              Join({Typ("F", 0.032768), Typ("CL", 12.5), Max("TOL", 20)}));
    // This crystal passes an empty case and no CL parameter, only frequency and tolerance.
    AList.Add("XTAL", U("РК169МА-6БП 10 МГц"), QString(), "", mkVolna, U("Кварцевый резонатор отечественный"),
              Join({Typ("F", 10), Max("TOL", 50)}));

    // Uh is the inductance in microhenries that is written into the description; Imax and Rdc
    // become maximum parameters.
    struct TInd { const char *Name; const char *Case; int Maker; double Uh; double Imax; double Rdc; };
    const TInd inductors[] = {
        {"CD54-4R7M", "CD54", mkMeridian, 4.7, 2.3, 0.037}, {"CD54-100M", "CD54", mkMeridian, 10, 1.44, 0.065},
        {"CD54-220M", "CD54", mkMeridian, 22, 1.11, 0.14}, {"CD54-330M", "CD54", mkMeridian, 33, 0.94, 0.18},
        {"CD54-470M", "CD54", mkMeridian, 47, 0.72, 0.26}, {"CD54-101M", "CD54", mkMeridian, 100, 0.52, 0.52},
        {"CD54-221M", "CD54", mkMeridian, 220, 0.35, 1.16},
        {"ДМ-0,1 10 мкГн", "Аксиальный 0410", mkVolna, 10, 0.1, 1.2}, {"ДМ-0,1 47 мкГн", "Аксиальный 0410", mkVolna, 47, 0.1, 3.1},
        {"ДМ-0,1 100 мкГн", "Аксиальный 0410", mkVolna, 100, 0.1, 5.4}, {"ДМ-0,2 220 мкГн", "Аксиальный 0410", mkVolna, 220, 0.2, 6.5},
        {"EC24-1R0K", "Аксиальный 0410", mkMeridian, 1, 0.9, 0.07}, {"EC24-100K", "Аксиальный 0410", mkMeridian, 10, 0.43, 0.35},
        {"EC24-101K", "Аксиальный 0410", mkMeridian, 100, 0.17, 2.2}, {"EC24-102K", "Аксиальный 0410", mkMeridian, 1000, 0.05, 24},
        {"LQM21-1R0", "0805", mkMeridian, 1, 0.5, 0.1}, {"LQM21-2R2", "0805", mkMeridian, 2.2, 0.4, 0.2},
        {"LQM21-100", "0805", mkMeridian, 10, 0.15, 0.6},
    };
    for (const TInd &i : inductors) {
        // The description puts Num's text for Uh into the sentence with any point turned into a
        // comma, so 4.7 reads "4,7" while the L parameter keeps the numeric value.
        AList.Add("IND", U(i.Name), QString(), i.Case, i.Maker, U("Дроссель %1 мкГн").arg(Num(i.Uh).replace(QLatin1Char('.'), QLatin1Char(','))),
                  Join({Typ("L", i.Uh), Max("IMAX", i.Imax), Max("RDC", i.Rdc)}));
    }
}

// LEDs come in four groups: through-hole in two sizes, SMD in three cases, old domestic parts and
// one RGB part.
void AddLeds(TList &AList)
{
    // Code is the one-letter suffix used only in SMD names; white has N as its wavelength, which
    // then goes into every white entry's WL parameter.
    struct TColour { const char *Name; const char *Code; double Wave; double Vf; double Iv; };
    const TColour colours[] = {{"красный", "R", 625, 2.0, 1500}, {"зелёный", "G", 570, 2.2, 1200},
                               {"жёлтый", "Y", 590, 2.1, 1000}, {"синий", "B", 470, 3.2, 800},
                               {"белый", "W", N, 3.2, 6000}};
    // Every colour is produced for each size; the case text and the intensity both depend on which
    // size string is current.
    for (const char *size : {"5", "3"}) {
        for (const TColour &c : colours) {
            // The 3 mm parts get half the listed intensity, e.g. red gives IV 1500 for 5 mm and
            // 750 for 3 mm; IF is fixed at 20 for all.
            AList.Add("LED", U("LED %1 мм %2").arg(QLatin1String(size), U(c.Name)), QString(),
                      QLatin1String(size) == QLatin1String("5") ? "LED 5 мм" : "LED 3 мм", mkLumina,
                      U("Светодиод выводной, %1").arg(U(c.Name)),
                      Join({Text("COLOR", U(c.Name)), Typ("WL", c.Wave), Typ("VF", c.Vf), Max("IF", 20),
                            Typ("IV", QLatin1String(size) == QLatin1String("5") ? c.Iv : c.Iv / 2)}));
        }
    }
    // Colours is how many leading entries of the colour table each SMD case gets: 0603 all five,
    // 0805 three, 1206 only the first.
    struct TSmd { const char *Case; int Colours; };
    for (const TSmd &smd : {TSmd{"0603", 5}, TSmd{"0805", 3}, TSmd{"1206", 1}}) {
        for (int i = 0; i < smd.Colours; ++i) {
            // For the three-colour case the third slot is swapped from yellow (index 2) to white
            // (index 4), so 0805 gets red, green and white; 0603 and 1206 are unaffected by the
            // swap.
            const TColour &c = colours[i == 2 && smd.Colours == 3 ? 4 : i];
            // SMD names join case and colour code, e.g. "LED0805-W", and intensity is a tenth of
            // the table value, so red gives 150.
            AList.Add("LED", QStringLiteral("LED%1-%2").arg(QLatin1String(smd.Case), QLatin1String(c.Code)), QString(),
                      smd.Case, mkLumina, U("Светодиод SMD, %1").arg(U(c.Name)),
                      Join({Text("COLOR", U(c.Name)), Typ("WL", c.Wave), Typ("VF", c.Vf), Max("IF", 20), Typ("IV", c.Iv / 10)}));
        }
    }
    // Old domestic LEDs carry their own wavelength, forward voltage and intensity instead of
    // taking them from the shared colour table.
    struct TOld { const char *Name; const char *Colour; double Wave; double Vf; double Iv; };
    const TOld old[] = {{"АЛ307БМ", "красный", 665, 2.0, 900}, {"АЛ307ГМ", "зелёный", 566, 2.8, 1500},
                        {"АЛ307ЕМ", "жёлтый", 590, 2.8, 1500}};
    // These are the only LEDs with a marking, which repeats the name, and they are filed under the
    // 5 mm case with mkAtlant as maker.
    for (const TOld &o : old) {
        AList.Add("LED", U(o.Name), U(o.Name), "LED 5 мм", mkAtlant, U("Светодиод отечественный, %1").arg(U(o.Colour)),
                  Join({Text("COLOR", U(o.Colour)), Typ("WL", o.Wave), Typ("VF", o.Vf), Max("IF", 20), Typ("IV", o.Iv)}));
    }
    // The RGB LED gives its forward voltage as a range from 2.0 to 3.2 with N in the middle slot
    // and has no wavelength or intensity.
    AList.Add("LED", U("LED 5 мм RGB общий катод"), QString(), "LED 5 мм RGB", mkLumina, U("Трёхцветный светодиод"),
              Join({Text("COLOR", U("RGB")), P("VF", 2.0, N, 3.2), Max("IF", 20)}));
}

} // namespace

// Public entry point: every part type in this group goes into ATypes.
void KVDemoAddMicrocircuits(std::vector<TKVDemoType> &ATypes)
{
    // One TList over the caller's vector is shared by all helpers, so they all add to the same
    // storage in the order they are called below.
    TList list{ATypes};
    AddOpAmps(list);
    AddRegulators(list);
    AddLogic(list);
    AddMicrocontrollers(list);
    AddConnectors(list);
    AddCrystalsAndInductors(list);
    AddLeds(list);
}
