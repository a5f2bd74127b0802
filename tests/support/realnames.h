#pragma once

#include "platform/base/codec1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Real names and clubs of the languages whose letters a registration list
// brings: every letter with a diacritic of each alphabet, small and capital,
// at a word's start, inside and at its end, as far as names have it there.
// The readers of outside files must read each as written, in UTF-8 and in
// Windows-1252 where that code holds it, beside a line of the other code.

struct RealPerson {
    const char *language;
    QString surname;
    QString firstName;
    QString club;
};

inline const std::vector<RealPerson> &realPeople()
{
    static const std::vector<RealPerson> people = {
        {"German", "Müller", "Jürgen", "TSV Süderbrarup"},
        {"German", "Schäfer", "Käthe", "SC Fürstenfeldbruck"},
        {"German", "Böhm", "Björn", "LG Öhringen"},
        {"German", "Strauß", "Änne", "TuS Übach-Palenberg"},
        {"German", "Meißner", "Jörg", "TV Ötigheim"},
        {"German", "Öztürk", "Günther", "SG Ägidienberg"},
        {"German", "Übelhör", "Hans-Jürgen", "LAV Groß-Gerau"},
        {"German", "Äbischer", "Dörte", "SC Ückendorf"},
        {"German", "Weiß", "Ülkü", "LC Tübingen"},
        {"Polish", "Dąbrowski", "Łukasz", "AZS Łódź"},
        {"Polish", "Wąsik", "Michał", "KS Ślęza Wrocław"},
        {"Polish", "Ćwiklińska", "Paweł", "MKS Żyrardów"},
        {"Polish", "Męczyk", "Stanisław", "Śląsk Wrocław"},
        {"Polish", "Łęcki", "Małgorzata", "AZS Gdańsk"},
        {"Polish", "Gać", "Żaneta", "KB Maratończyk Ełk"},
        {"Polish", "Ślusarczyk", "Jaś", "MKL Szczecin"},
        {"Polish", "Gwóźdź", "Józef", "LKS Źródło"},
        {"Polish", "Stępień", "Grażyna", "Orzeł Wąbrzeźno"},
        {"Polish", "Kwiecień", "Bożena", "UKS Kędzierzyn"},
        {"Polish", "Wróbel", "Ewa", "Sokół Kęty"},
        {"Polish", "Żak", "Mściwój", "ŁKS Łódź"},
        {"Czech", "Dvořák", "Jiří", "SK Slavia Praha"},
        {"Czech", "Čapek", "Tomáš", "TJ Spartak Třebíč"},
        {"Czech", "Černý", "Lukáš", "AC Čeladná"},
        {"Czech", "Růžička", "Věra", "TJ Dukla Praha"},
        {"Czech", "Šťastný", "Ondřej", "Běžecký klub Újezd"},
        {"Czech", "Němec", "Zdeněk", "AK Škoda Plzeň"},
        {"Czech", "Kučera", "Kateřina", "TJ Ďáblice"},
        {"Czech", "Procházka", "Šárka", "SK Ústí"},
        {"Czech", "Úlehla", "Laďa", "SK Jihlava"},
        {"Czech", "Žák", "Žofie", "TJ Hradec Králové"},
        {"Czech", "Novák", "Václav", "SK Kladno"},
        {"Czech", "Petrů", "Bořivoj", "TJ Sokol Kříž"},
        {"Czech", "Kovář", "Jan", "AK Kroměříž"},
        {"Czech", "Míšek", "Dagmar", "TJ Líšeň"},
        {"Czech", "Píša", "Ivo", "SK Přerov"},
        {"Czech", "Váňa", "Hedvika", "TJ Bohdaneč"},
        {"Slovene", "Pogačar", "Tadej", "AK Triglav Kranj"},
        {"Slovene", "Kržišnik", "Žiga", "AK Žalec"},
        {"Slovene", "Čuk", "Primož", "AK Šentjur"},
        {"Slovene", "Košir", "Špela", "AD Kronos Ljubljana"},
        {"Slovene", "Lovrenčič", "Matjaž", "AK Velenje"},
        {"Slovene", "Šuštar", "Anže", "AK Celje Železničar"},
        {"Slovene", "Žnidaršič", "Urška", "AK Domžale"},
        {"Hungarian", "Kovács", "Ágnes", "Budapesti Honvéd SE"},
        {"Hungarian", "Tóth", "Ákos", "Győri Atlétikai Club"},
        {"Hungarian", "Szabó", "Éva", "Újpesti TE"},
        {"Hungarian", "Szűcs", "Ildikó", "Szegedi Vasutas SE"},
        {"Hungarian", "Erdős", "Dezső", "Ózdi Kohász"},
        {"Hungarian", "Török", "Zsófia", "Ürömi SE"},
        {"Hungarian", "Fülöp", "Erzsébet", "Őrbottyáni SE"},
        {"Hungarian", "Keserű", "Balázs", "Pécsi VSK"},
        {"Hungarian", "Ősz", "Lőrinc", "Debreceni Sportcentrum"},
        {"Hungarian", "Üveges", "Ödön", "Soproni VSE"},
        {"Hungarian", "Újvári", "Ibolya", "Íjász SE"},
        {"Hungarian", "Íjgyártó", "Gábor", "Nyíregyházi SC"},
        {"Hungarian", "Vörös", "Örs", "Kecskeméti Atlétika"},
        {"Croatian", "Marić", "Ivan", "AK Mladost Zagreb"},
        {"Croatian", "Babić", "Anđa", "AK Međimurje Čakovec"},
        {"Croatian", "Petrović", "Đurđa", "AK Dinamo Zrinjevac"},
        {"Croatian", "Kovačević", "Miloš", "AK Sloga Đakovo"},
        {"Croatian", "Knežević", "Đurađ", "AK Šibenik"},
        {"Croatian", "Šarić", "Anđela", "AK Split"},
        {"Croatian", "Ćosić", "Vjekoslav", "AK Osijek"},
        {"Croatian", "Mađar", "Ćiro", "AK Vukovar"},
        {"Croatian", "Đurić", "Tomislav", "AK Rijeka"},
        {"Croatian", "Kovač", "Jelena", "AK Pula"},
        {"Croatian", "Čolak", "Žarko", "AK Karlovac"},
        {"Croatian", "Žanić", "Dinko", "AK Požega"},
        {"Croatian", "Jež", "Božo", "AK Sisak"},
        {"Croatian", "Božić", "Luka", "AK Varaždin"},
        {"Croatian", "Blažević", "Ivančica", "AK Zadar"},
        {"Lithuanian", "Petrauskaitė", "Agnė", "Vilniaus „Kęstutis“"},
        {"Lithuanian", "Stankevičius", "Eglė", "Šiaulių LAK"},
        {"Lithuanian", "Žukauskas", "Rūta", "Kauno „Žalgiris“"},
        {"Lithuanian", "Šimkus", "Jūratė", "Kėdainių SK"},
        {"Lithuanian", "Čiurlionis", "Žydrūnas", "Panevėžio LAK"},
        {"Lithuanian", "Kazlauskienė", "Kęstutis", "Klaipėdos „Nerija“"},
        {"Lithuanian", "Jankauskas", "Ąžuolas", "Alytaus Dzūkija"},
        {"Lithuanian", "Vasiliauskaitė", "Gintarė", "Ukmergės SK"},
        {"Lithuanian", "Butkus", "Ūla", "Marijampolės Sūduva"},
        {"Lithuanian", "Paulauskas", "Skaistė", "Utenos „Įtampa“"},
        {"Lithuanian", "Urbonas", "Ignė", "Bėgimo klubas „Mįslė“"},
        {"Turkish", "Yılmaz", "Ayşe", "Fenerbahçe SK"},
        {"Turkish", "Şahin", "İbrahim", "Beşiktaş JK"},
        {"Turkish", "Çelik", "Ömer", "Sarı Spor"},
        {"Turkish", "Yıldız", "Fatma", "Galatasaray SK"},
        {"Turkish", "Doğan", "İsmail", "Ankara Gücü"},
        {"Turkish", "Öztürk", "Hülya", "Kocaeli Büyükşehir"},
        {"Turkish", "Aydın", "Ğanim", "Enkaspor"},
        {"Turkish", "Kılıç", "Gül", "Üsküdar Belediyespor"},
        {"Turkish", "Koç", "Ünal", "Işık Spor"},
        {"Turkish", "Sarı", "Zeynep", "İstanbul BBSK"},
        {"Turkish", "Ballı", "Emine", "Ağrı Dağı Spor"},
        {"Turkish", "Güneş", "Ali", "Şişli Spor"},
        {"Turkish", "Ünlü", "Güllü", "Çankaya Atletizm"},
        {"Turkish", "Dağ", "Tuğba", "Muğla Spor"},
        {"Turkish", "Işık", "Gökçe", "Bağcılar Koşu Kulübü"},
        {"Romanian", "Pană", "Ștefan", "CSM București"},
        {"Romanian", "Bălan", "Ionuț", "CS Târgu Mureș"},
        {"Romanian", "Năstase", "Cătălin", "Dinamo București"},
        {"Romanian", "Stănescu", "Răzvan", "CS Înfrățirea Oradea"},
        {"Romanian", "Țurcanu", "Mihăiță", "Steaua"},
        {"Romanian", "Brâncuși", "Gheorghiță", "CSM Brașov"},
        {"Romanian", "Mureșan", "Alina", "CS Câmpina"},
        {"Romanian", "Câmpeanu", "Ana", "CSM Vâlcea"},
        {"Romanian", "Mărginean", "Doina", "CS Ștefănești"},
        {"Romanian", "Şerban", "Doiniţa", "CS Ştiinţa Bacău"},
        {"Romanian", "Andrieș", "Ionel", "CSȘ Șiria"},
        {"Latvian", "Bērziņš", "Ēriks", "Rīgas Skrējēju klubs"},
        {"Latvian", "Kalniņš", "Jānis", "SK Liepāja"},
        {"Latvian", "Ozoliņš", "Pēteris", "Ķekavas SK"},
        {"Latvian", "Ķēniņš", "Līga", "Ogres Āpši"},
        {"Latvian", "Krūmiņš", "Ģirts", "Jelgavas Ļaudis"},
        {"Latvian", "Čakste", "Ļuba", "Valmieras SK"},
        {"Latvian", "Kļava", "Kārlis", "Cēsu Ērgļi"},
        {"Latvian", "Sniķere", "Ilze", "Daugavpils Ģimnāzija"},
        {"Latvian", "Vītols", "Ādams", "Ventspils SK"},
        {"Latvian", "Šteins", "Žanis", "Rēzekne"},
        {"Latvian", "Zīle", "Mārtiņš", "Tukuma Ūdri"},
    };
    return people;
}

// Whether Windows-1252 holds every letter of the text.
inline bool inWindows1252(const QString &text)
{
    return files::fromWindows1252(files::toWindows1252(text)) == text;
}

// One name or club of the table, in the field it belongs in.
struct RealText {
    enum class Field { Surname, FirstName, Club };
    const char *language;
    Field field;
    QString text;
};

// Each surname as written and in capitals, as lists print it ("MARIĆ"), each
// first name and each club once.
inline const std::vector<RealText> &realTexts()
{
    static const std::vector<RealText> texts = [] {
        std::vector<RealText> all;
        const auto add = [&all](const char *language, RealText::Field field, const QString &text) {
            for (const RealText &t : all) {
                if (t.field == field && t.text == text)
                    return;
            }
            all.push_back({language, field, text});
        };
        for (const RealPerson &p : realPeople()) {
            add(p.language, RealText::Field::Surname, p.surname);
            add(p.language, RealText::Field::Surname, p.surname.toUpper());
            add(p.language, RealText::Field::FirstName, p.firstName);
            add(p.language, RealText::Field::Club, p.club);
        }
        return all;
    }();
    return texts;
}

// One line of a file pasted together from two exports.
struct PastedLine {
    RealText real;
    int number = 0; // the line's, from 0
    bool windows1252 = false;
    QString line;

    std::string trace() const
    {
        return QStringLiteral("line %1, %2 in %3: %4")
            .arg(number)
            .arg(QString::fromLatin1(real.language),
                 windows1252 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8"), line)
            .toStdString();
    }
};

// The texts as a file pasted together from exports of both codes: first a
// UTF-8 line, then each text in Windows-1252, where that code holds its line,
// and in UTF-8, so that every line stands behind one of the other code. Where
// Windows-1252 does not hold the line, the surname "Müller" stands in for it.
// lineOf gives the line of a text at a line number.
inline std::vector<PastedLine> pastedTexts(const std::function<QString(const RealText &, int number)> &lineOf)
{
    const RealText standIn{"German", RealText::Field::Surname, QStringLiteral("Müller")};
    std::vector<PastedLine> lines;
    const auto add = [&](const RealText &real, bool windows1252) {
        const int number = int(lines.size());
        lines.push_back({real, number, windows1252, lineOf(real, number)});
    };
    add(standIn, false);
    for (const RealText &t : realTexts()) {
        add(inWindows1252(lineOf(t, int(lines.size()))) ? t : standIn, true);
        add(t, false);
    }
    return lines;
}

// The lines as a file, each in its code and ended by CR LF.
inline QByteArray pastedBytes(const std::vector<PastedLine> &lines)
{
    QByteArray bytes;
    for (const PastedLine &line : lines)
        bytes += (line.windows1252 ? files::toWindows1252(line.line) : line.line.toUtf8()) + "\r\n";
    return bytes;
}
