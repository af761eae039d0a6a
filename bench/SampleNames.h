#pragma once

// Made-up names for the benchmarks' sample answers and screens: no real club, league or person.

#include <cstddef>
#include <string>

namespace benchsupport {

inline const char* leagueName(size_t i)
{
    static const char* names[] = { "青岚超级联赛", "白鹭湾甲级联赛", "北原超级联赛", "东港杯", "云栖超级联赛", "南屿甲级联赛", "石湖超级联赛", "铁杉杯" };
    return names[i % 8];
}

inline const char* leagueShortName(size_t i)
{
    static const char* names[] = { "青岚超", "白鹭甲", "北原超", "东港杯", "云栖超", "南屿甲", "石湖超", "铁杉杯" };
    return names[i % 8];
}

inline const char* teamName(size_t i)
{
    static const char* names[] = { "青岚竞技", "白鹭湾联", "赤松城", "云栖流浪者", "铁杉联", "晨曦港", "石湖城", "银杉竞技", "北原联", "南屿流浪者" };
    return names[i % 10];
}

inline const char* playerName(size_t i)
{
    static const char* names[] = { "林望舒", "柯远山", "唐予川", "苏景明" };
    return names[i % 4];
}

}
