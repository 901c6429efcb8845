#include "FictionalData.h"

#include <iterator>

namespace {

const char *const kStems[] = {"AMAR", "BEL",  "CHAND", "DHAR", "EKAM", "GOVIND", "HARI", "INDRA", "JAI",  "KAMAL",
                              "LAL",  "MANI", "NAV",   "PAL",  "RAM",  "SAR",    "TIR",  "UDAI",  "VIJAY", "YASH",
                              "ANAND", "BHIM", "DEV",  "GANGA", "KESAR", "MOTI",  "NIL",  "PREM",  "RATAN", "SONA"};
const char *const kEndings[] = {"PUR",  "NAGAR", "GAON",  "ABAD", "GARH", "WADI", "PET",  "GANJ", "KOT",  "HALLI",
                                "PALLI", "KHEDA", "SAR",  "VALASA", "DIH", "TOLA", "PADA", "GUDA", "MARG", "KUNDA"};
const char *const kQualifiers[] = {"", "", "", "", "", "NEW ", "OLD ", "UPPER ", "LOWER ", "BADA ", "CHOTA "};
const char *const kGiven[] = {"ASHA", "BIMAL", "CHITRA", "DINESH", "ESHA", "FARHAN", "GITA", "HEMANT",
                              "ISHA", "JOSEPH", "KIRAN", "LATA",   "MOHAN", "NEHA",   "OMKAR", "PRIYA"};
const char *const kFamily[] = {"RAO", "SINGH", "IYER", "DAS", "NAIR", "GUPTA", "KHAN", "PATIL", "SEN", "MENON"};

template <typename T, size_t N>
const char *pick(const T (&list)[N], quint64 h)
{
    return list[h % N];
}

} // namespace

quint64 FictionalData::mix(quint64 x)
{
    // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

quint64 FictionalData::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    return mix(m_state);
}

QString FictionalData::placeName(quint64 number) const
{
    const quint64 h = mix(m_seed ^ mix(number));
    return QString::fromLatin1(pick(kQualifiers, h >> 40)) + QString::fromLatin1(pick(kStems, h))
           + QString::fromLatin1(pick(kEndings, h >> 20));
}

QString FictionalData::personName(quint64 number) const
{
    const quint64 h = mix(~m_seed ^ mix(number));
    return QString::fromLatin1(pick(kGiven, h)) + QLatin1Char(' ') + QString::fromLatin1(pick(kFamily, h >> 24));
}
