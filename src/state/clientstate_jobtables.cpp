// The job name, job sprite and hit-sound tables: built in, with the monster and NPC names,
// accessory and weapon sprite names asked from the main Lua state.
#include "state/clientstate.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "state/luabulkcall.h"

#include <optional>

namespace {

// Fills three columns before the rows are applied: both sprite name tables and the palette table.
// Changing it therefore changes every job whose row leaves one of those columns null.
constexpr const char* kDefaultSpriteName = "초보자";
// The doubled backslash is a single character in the string, giving a folder and a name inside it.
// Rows that set this column use the same two-part form.
constexpr const char* kDefaultWeaponFolder = "초보자\\초보자";
constexpr const char* kDefaultHitWave = "player_clothes.wav";
constexpr const char* kWoodenHitWave = "player_wooden_male.wav";
constexpr const char* kMetalHitWave = "player_metal.wav";
// Stays in place for each job id that no later step names. Id 22 is an example: it has no built-in
// entry and lies below the first range asked from Lua.
constexpr const char* kUnknownJobName = "Ravazi";
constexpr const char* kDefaultAccessoryName = "_병아리모자";

// One row of the per-job table by job index; null keeps the column's default. The palette
// is the Korean service's; hit is 'w' (wooden), 'm' (metal) or ' ' (the default sound).
struct SJobSpriteRow {
    // Used directly as a subscript by both loaders without a range check, so it must stay below
    // kJobIndexCount. This is the compact job index, not the job id that SJobName uses.
    int index;
    // Goes to m_jobSpriteNames. It can differ from the next column: row 26 has its own body but
    // shares the resource name of row 22.
    const char* body;
    // Goes to m_jobSpriteNamesAlt and falls back separately, so a row may name a body and still
    // leave this null, as row 23 does.
    const char* resource;
    const char* weaponFolder;
    // Copied for every service type first; outside service type 0 an entry in kServicePalettes may
    // then replace it.
    const char* palette;
    // Read only by LoadHitWaveNames, which recognises 'w' and 'm'. Any other character leaves the
    // default sound, so a new letter does nothing until that loader handles it.
    char hit;
};

// Indexes may be skipped: 31 to 50, 103, 163, 267 and 299 to 301 have no row and keep the default
// in every column. If an index were listed twice, the later row would win in each column it sets,
// because the loaders apply the rows in order.
constexpr SJobSpriteRow kJobSpriteRows[] = {
    { 0, nullptr, nullptr, nullptr, nullptr, ' ' },
    { 1, "검사", "검사", "검사\\검사", "검사", 'm' },
    { 2, "마법사", "마법사", "마법사\\마법사", "마법사", ' ' },
    { 3, "궁수", "궁수", "궁수\\궁수", "궁수", 'w' },
    { 4, "성직자", "성직자", "성직자\\성직자", "성직자", ' ' },
    { 5, "상인", "상인", "상인\\상인", "상인", ' ' },
    { 6, "도둑", "도둑", "도둑\\도둑", "도둑", 'w' },
    { 7, "기사", "기사", "기사\\기사", "기사", 'm' },
    { 8, "프리스트", "프리스트", "프리스트\\프리스트", "프리스트", ' ' },
    { 9, "위저드", "위저드", "위저드\\위저드", "위저드", ' ' },
    { 10, "제철공", "제철공", "제철공\\제철공", "제철공", ' ' },
    { 11, "헌터", "헌터", "헌터\\헌터", "헌터", 'w' },
    { 12, "어세신", "어세신", "어세신\\어세신", "어세신", 'w' },
    { 13, "페코페코_기사", "페코페코_기사", "페코페코_기사\\페코페코_기사", "페코페코_기사", ' ' },
    { 14, "크루세이더", "크루세이더", "크루세이더\\크루세이더", "크루", 'm' },
    { 15, "몽크", "몽크", "몽크\\몽크", "몽크", 'm' },
    { 16, "세이지", "세이지", "세이지\\세이지", "세이지", ' ' },
    { 17, "로그", "로그", "로그\\로그", "로그", 'w' },
    { 18, "연금술사", "연금술사", "연금술사\\연금술사", "연금술사", ' ' },
    { 19, "바드", "바드", "바드\\바드", "바드", 'w' },
    { 20, "무희", "무희", "무희\\무희", "댄서", 'w' },
    { 21, "신페코크루세이더", "신페코크루세이더", "신페코크루세이더\\신페코크루세이더", "페코페코_크루", ' ' },
    { 22, "결혼", "결혼", "결혼\\결혼", "결혼", ' ' },
    { 23, "슈퍼노비스", nullptr, nullptr, "슈퍼노비스", ' ' },
    { 24, "건너", "건너", "건너\\건너", "건너", 'w' },
    { 25, "닌자", "닌자", "닌자\\닌자", "닌자", 'w' },
    { 26, "산타", "결혼", "결혼\\결혼", "프리스트", ' ' },
    { 27, "여름", "결혼", "결혼\\결혼", "프리스트", ' ' },
    { 28, "한복", "결혼", "결혼\\결혼", "프리스트", ' ' },
    { 29, "옥토버패스트", "결혼", "결혼\\결혼", "프리스트", ' ' },
    { 30, "여름2", "결혼", "결혼\\결혼", "프리스트", ' ' },
    { 51, nullptr, nullptr, nullptr, nullptr, ' ' },
    { 52, "검사", "검사", "검사\\검사", "검사", 'm' },
    { 53, "마법사", "마법사", "마법사\\마법사", "마법사", ' ' },
    { 54, "궁수", "궁수", "궁수\\궁수", "궁수", 'w' },
    { 55, "성직자", "성직자", "성직자\\성직자", "성직자", ' ' },
    { 56, "상인", "상인", "상인\\상인", "상인", ' ' },
    { 57, "도둑", "도둑", "도둑\\도둑", "도둑", 'w' },
    { 58, "로드나이트", "기사", "기사\\기사", "로드나이트", 'm' },
    { 59, "하이프리", "프리스트", "프리스트\\프리스트", "하이프리스트", ' ' },
    { 60, "하이위저드", "하이위저드", "위저드\\위저드", "하이위저드", ' ' },
    { 61, "화이트스미스", "제철공", "제철공\\제철공", "화이트스미스", ' ' },
    { 62, "스나이퍼", "헌터", "헌터\\헌터", "스나이퍼", 'w' },
    { 63, "어쌔신크로스", "어세신크로스", "어세신\\어세신", "어세신크로스", 'w' },
    { 64, "로드페코", "페코페코_기사", "페코페코_기사\\페코페코_기사", "페코로나", ' ' },
    { 65, "팔라딘", "크루세이더", "크루세이더\\크루세이더", "팔라딘", 'm' },
    { 66, "챔피온", "몽크", "몽크\\몽크", "챔피온", 'm' },
    { 67, "프로페서", "세이지", "세이지\\세이지", "프로페서", ' ' },
    { 68, "스토커", "로그", "로그\\로그", "스토커", 'w' },
    { 69, "크리에이터", "연금술사", "연금술사\\연금술사", "크리에이터", ' ' },
    { 70, "클라운", "바드", "바드\\바드", "크라운", 'w' },
    { 71, "집시", "무희", "무희\\무희", "집시", 'w' },
    { 72, "페코팔라딘", "신페코크루세이더", "신페코크루세이더\\신페코크루세이더", "페코팔라", ' ' },
    { 73, nullptr, nullptr, nullptr, nullptr, ' ' },
    { 74, "검사", "검사", "검사\\검사", "검사", 'm' },
    { 75, "마법사", "마법사", "마법사\\마법사", "마법사", ' ' },
    { 76, "궁수", "궁수", "궁수\\궁수", "궁수", 'w' },
    { 77, "성직자", "성직자", "성직자\\성직자", "성직자", ' ' },
    { 78, "상인", "상인", "상인\\상인", "상인", ' ' },
    { 79, "도둑", "도둑", "도둑\\도둑", "도둑", 'w' },
    { 80, "기사", "기사", "기사\\기사", "기사", 'm' },
    { 81, "프리스트", "프리스트", "프리스트\\프리스트", "프리스트", ' ' },
    { 82, "위저드", "위저드", "위저드\\위저드", "위저드", ' ' },
    { 83, "제철공", "제철공", "제철공\\제철공", "제철공", ' ' },
    { 84, "헌터", "헌터", "헌터\\헌터", "헌터", 'w' },
    { 85, "어세신", "어세신", "어세신\\어세신", "어세신", 'w' },
    { 86, "페코페코_기사", "페코페코_기사", "페코페코_기사\\페코페코_기사", "페코페코_기사", ' ' },
    { 87, "크루세이더", "크루세이더", "크루세이더\\크루세이더", "크루", 'm' },
    { 88, "몽크", "몽크", "몽크\\몽크", "몽크", 'm' },
    { 89, "세이지", "세이지", "세이지\\세이지", "세이지", ' ' },
    { 90, "로그", "로그", "로그\\로그", "로그", 'w' },
    { 91, "연금술사", "연금술사", "연금술사\\연금술사", "연금술사", ' ' },
    { 92, "바드", "바드", "바드\\바드", "바드", 'w' },
    { 93, "무희바지", "무희", "무희\\무희", "댄서", 'w' },
    { 94, "구페코크루세이더", "신페코크루세이더", "구페코크루세이더\\구페코크루세이더", "페코페코_크루", ' ' },
    { 95, "슈퍼노비스", nullptr, nullptr, "슈퍼노비스", ' ' },
    { 96, "태권소년", "태권소년", "태권소년\\태권소년", "태권소년", 'w' },
    { 97, "권성", "태권소년", "태권소년\\태권소년", "권성", 'm' },
    { 98, "권성융합", "태권소년", "태권소년\\태권소년", "권성", 'm' },
    { 99, "소울링커", "위저드", "위저드\\위저드", "소울링커", ' ' },
    { 100, "성직자", "성직자", "성직자\\성직자", "성직자", 'w' },
    { 101, "기사", "기사", "기사\\기사", "기사", 'm' },
    { 102, "세이지", "세이지", "세이지\\세이지", "위저드", ' ' },
    { 104, "룬나이트", "기사", "기사\\기사", "룬나이트", 'm' },
    { 105, "워록", "워록", "위저드\\위저드", "워록", ' ' },
    { 106, "레인져", "헌터", "헌터\\헌터", "레인저", 'w' },
    { 107, "아크비숍", "프리스트", "프리스트\\프리스트", "아크비숍", ' ' },
    { 108, "미케닉", "마도기어", "제철공\\제철공", "미케닉", ' ' },
    { 109, "길로틴크로스", "어세신크로스", "어세신\\어세신", "길로틴크로스", 'w' },
    { 110, "룬나이트", "기사", "기사\\기사", "룬나이트", 'm' },
    { 111, "워록", "워록", "위저드\\위저드", "워록", ' ' },
    { 112, "레인져", "헌터", "헌터\\헌터", "레인저", 'w' },
    { 113, "아크비숍", "프리스트", "프리스트\\프리스트", "아크비숍", ' ' },
    { 114, "미케닉", "마도기어", "제철공\\제철공", "미케닉", ' ' },
    { 115, "길로틴크로스", "어세신크로스", "어세신\\어세신", "길로틴크로스", 'w' },
    { 116, "가드", "크루세이더", "크루세이더\\크루세이더", "로얄가드", 'm' },
    { 117, "소서러", "프로페서", "세이지\\세이지", "소서러", ' ' },
    { 118, "민스트럴", "바드", "바드\\바드", "민스트럴", 'w' },
    { 119, "원더러", "무희", "무희\\무희", "원더러", 'w' },
    { 120, "슈라", "몽크", "몽크\\몽크", "슈라", 'm' },
    { 121, "제네릭", "연금술사", "연금술사\\연금술사", "제네릭", ' ' },
    { 122, "쉐도우체이서", "로그", "로그\\로그", "쉐도우체이서", 'w' },
    { 123, "가드", "가드", "크루세이더\\크루세이더", "로얄가드", 'm' },
    { 124, "소서러", "프로페서", "세이지\\세이지", "소서러", ' ' },
    { 125, "민스트럴", "바드", "바드\\바드", "민스트럴", 'w' },
    { 126, "원더러", "무희", "무희\\무희", "원더러", 'w' },
    { 127, "슈라", "몽크", "몽크\\몽크", "슈라", 'm' },
    { 128, "제네릭", "연금술사", "연금술사\\연금술사", "제네릭", ' ' },
    { 129, "쉐도우체이서", "로그", "로그\\로그", "쉐도우체이서", 'w' },
    { 130, "룬나이트쁘띠", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 131, "룬나이트쁘띠", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 132, "그리폰가드", "신페코크루세이더", "신페코크루세이더\\신페코크루세이더", "그리폰로얄", ' ' },
    { 133, "그리폰가드", "신페코크루세이더", "신페코크루세이더\\신페코크루세이더", "그리폰로얄", ' ' },
    { 134, "레인져늑대", "레인져늑대", "레인져늑대\\레인져늑대", "울프레인저", ' ' },
    { 135, "레인져늑대", "레인져늑대", "레인져늑대\\레인져늑대", "울프레인저", ' ' },
    { 136, "마도기어", "제철공", "마도기어\\마도기어", "미케닉_마도기어", ' ' },
    { 137, "마도기어", "제철공", "마도기어\\마도기어", "미케닉_마도기어", ' ' },
    { 138, "룬나이트쁘띠2", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 139, "룬나이트쁘띠2", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 140, "룬나이트쁘띠3", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 141, "룬나이트쁘띠3", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 142, "룬나이트쁘띠4", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 143, "룬나이트쁘띠4", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 144, "룬나이트쁘띠5", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 145, "룬나이트쁘띠5", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 146, "룬나이트", "기사", "기사\\기사", "룬나이트", ' ' },
    { 147, "워록", "위저드", "위저드\\위저드", "워록", ' ' },
    { 148, "레인져", "헌터", "헌터\\헌터", "레인저", ' ' },
    { 149, "아크비숍", "프리스트", "프리스트\\프리스트", "아크비숍", ' ' },
    { 150, "미케닉", "마도기어", "제철공\\제철공", "미케닉", ' ' },
    { 151, "길로틴크로스", "어세신크로스", "어세신\\어세신", "길로틴크로스", ' ' },
    { 152, "가드", "가드", "크루세이더\\크루세이더", "로얄가드", ' ' },
    { 153, "소서러", "프로페서", "세이지\\세이지", "소서러", ' ' },
    { 154, "민스트럴", "바드", "바드\\바드", "민스트럴", ' ' },
    { 155, "원더러", "무희", "무희\\무희", "원더러", ' ' },
    { 156, "슈라", "몽크", "몽크\\몽크", "슈라", ' ' },
    { 157, "제네릭", "연금술사", "연금술사\\연금술사", "제네릭", ' ' },
    { 158, "쉐도우체이서", "로그", "로그\\로그", "쉐도우체이서", ' ' },
    { 159, "룬나이트쁘띠", "페코페코_기사", "페코페코_기사\\페코페코_기사", "룬드래곤", ' ' },
    { 160, "그리폰가드", "신페코크루세이더", "신페코크루세이더\\신페코크루세이더", "그리폰로얄", ' ' },
    { 161, "레인져늑대", "레인져늑대", "레인져늑대\\레인져늑대", "울프레인저", ' ' },
    { 162, "마도기어", "제철공", "마도기어\\마도기어", "미케닉_마도기어", ' ' },
    { 164, "두꺼비닌자", "두꺼비닌자", "닌자\\닌자", "닌자", ' ' },
    { 165, "페코건너", "페코건너", "건너\\건너", "건너", ' ' },
    { 166, "페코검사", "페코페코_기사", "검사\\검사", "검사", ' ' },
    { 167, "두꺼비소울링커", "두꺼비소울링커", "위저드\\위저드", "태권소년", ' ' },
    { 168, "화이트스미스멧돼지", "화이트스미스멧돼지", "제철공\\제철공", "화이트스미스", ' ' },
    { 169, "상인멧돼지", "상인멧돼지", "상인\\상인", "상인", ' ' },
    { 170, "제네릭멧돼지", "제네릭멧돼지", "연금술사\\연금술사", "제네릭멧돼지", ' ' },
    { 171, "크리에이터멧돼지", "크리에이터멧돼지", "연금술사\\연금술사", "크리에이터", ' ' },
    { 172, "타조궁수", "타조궁수", "궁수\\궁수", "궁수", ' ' },
    { 173, "권성포링", "권성포링", "태권소년\\태권소년", "권성", ' ' },
    { 174, "노비스포링", "노비스포링", nullptr, nullptr, ' ' },
    { 175, "몽크알파카", "몽크알파카", "몽크\\몽크", "몽크", ' ' },
    { 176, "복사알파카", "복사알파카", "성직자\\성직자", "성직자", ' ' },
    { 177, "슈라알파카", "슈라알파카", "몽크\\몽크", "슈라알파카", ' ' },
    { 178, "슈퍼노비스포링", "슈퍼노비스포링", nullptr, "슈퍼노비스", ' ' },
    { 179, "아크비숍알파카", "아크비숍알파카", "프리스트\\프리스트", "아크비숍알파카", ' ' },
    { 180, "여우마법사", "여우마법사", "마법사\\마법사", "마법사", ' ' },
    { 181, "여우세이지", "여우세이지", "세이지\\세이지", "세이지", ' ' },
    { 182, "여우소서러", "여우소서러", "세이지\\세이지", "여우소서러", ' ' },
    { 183, "여우워록", "여우워록", "위저드\\위저드", "여우워록", ' ' },
    { 184, "여우위저드", "여우위저드", "위저드\\위저드", "위저드", ' ' },
    { 185, "여우프로페서", "여우프로페서", "세이지\\세이지", "프로페서", ' ' },
    { 186, "여우하이위저드", "여우하이위저드", "위저드\\위저드", "하이위저드", ' ' },
    { 187, "연금술사멧돼지", "연금술사멧돼지", "연금술사\\연금술사", "연금술사", ' ' },
    { 188, "제철공멧돼지", "제철공멧돼지", "제철공\\제철공", "제철공", ' ' },
    { 189, "챔피온알파카", "챔피온알파카", "몽크\\몽크", "챔피온", ' ' },
    { 190, "켈베로스길로틴크로스", "켈베로스길로틴크로스", "어세신\\어세신", "켈베로스길로틴크로스", ' ' },
    { 191, "켈베로스도둑", "켈베로스도둑", "도둑\\도둑", "도둑", ' ' },
    { 192, "켈베로스로그", "켈베로스로그", "로그\\로그", "로그", ' ' },
    { 193, "켈베로스쉐도우체이서", "켈베로스쉐도우체이서", "로그\\로그", "켈베로스쉐도우체이서", ' ' },
    { 194, "켈베로스스토커", "켈베로스스토커", "로그\\로그", "스토커", ' ' },
    { 195, "켈베로스어쎄신", "켈베로스어쎄신", "어세신\\어세신", "어세신", ' ' },
    { 196, "켈베로스어쎄신크로스", "켈베로스어쎄신크로스", "어세신\\어세신", "어세신크로스", ' ' },
    { 197, "타조무희", "타조무희", "무희\\무희", "댄서", ' ' },
    { 198, "타조민스트럴", "타조민스트럴", "바드\\바드", "타조민스트럴", ' ' },
    { 199, "타조바드", "타조바드", "바드\\바드", "바드", ' ' },
    { 200, "타조스나이퍼", "타조스나이퍼", "헌터\\헌터", "스나이퍼", ' ' },
    { 201, "타조원더러", "타조원더러", "무희\\무희", "타조원더러", ' ' },
    { 202, "타조짚시", "타조짚시", "무희\\무희", "집시", ' ' },
    { 203, "타조크라운", "타조크라운", "바드\\바드", "크라운", ' ' },
    { 204, "타조헌터", "타조헌터", "헌터\\헌터", "헌터", ' ' },
    { 205, "태권소년포링", "태권소년포링", "태권소년\\태권소년", "태권소년", ' ' },
    { 206, "프리스트알파카", "프리스트알파카", "프리스트\\프리스트", "프리스트", ' ' },
    { 207, "하이프리스트알파카", "하이프리스트알파카", "프리스트\\프리스트", "하이프리스트", ' ' },
    { 208, "노비스포링", "노비스포링", nullptr, nullptr, ' ' },
    { 209, "페코검사", "페코페코_기사", "검사\\검사", "검사", ' ' },
    { 210, "여우마법사", "여우마법사", "마법사\\마법사", "마법사", ' ' },
    { 211, "타조궁수", "타조궁수", "궁수\\궁수", "궁수", ' ' },
    { 212, "복사알파카", "복사알파카", "성직자\\성직자", "성직자", ' ' },
    { 213, "상인멧돼지", "상인멧돼지", "상인\\상인", "상인", ' ' },
    { 214, "타조헌터", "타조헌터", "헌터\\헌터", "헌터", ' ' },
    { 215, "켈베로스어쎄신", "켈베로스어쎄신", "어세신\\어세신", "어세신", ' ' },
    { 216, "몽크알파카", "몽크알파카", "몽크\\몽크", "몽크", ' ' },
    { 217, "여우세이지", "여우세이지", "세이지\\세이지", "세이지", ' ' },
    { 218, "켈베로스로그", "켈베로스로그", "로그\\로그", "로그", ' ' },
    { 219, "연금술사멧돼지", "연금술사멧돼지", "연금술사\\연금술사", "연금술사", ' ' },
    { 220, "타조바드", "타조바드", "바드\\바드", "바드", ' ' },
    { 221, "타조무희", "타조무희", "무희\\무희", "댄서", ' ' },
    { 222, "슈퍼노비스포링", "슈퍼노비스포링", nullptr, "슈퍼노비스", ' ' },
    { 223, "여우워록", "여우워록", "위저드\\위저드", "여우워록", ' ' },
    { 224, "아크비숍알파카", "아크비숍알파카", "프리스트\\프리스트", "아크비숍알파카", ' ' },
    { 225, "켈베로스길로틴크로스", "켈베로스길로틴크로스", "어세신\\어세신", "켈베로스길로틴크로스", ' ' },
    { 226, "여우소서러", "여우소서러", "세이지\\세이지", "여우소서러", ' ' },
    { 227, "타조민스트럴", "타조민스트럴", "바드\\바드", "타조민스트럴", ' ' },
    { 228, "타조원더러", "타조원더러", "무희\\무희", "타조원더러", ' ' },
    { 229, "슈라알파카", "슈라알파카", "몽크\\몽크", "슈라알파카", ' ' },
    { 230, "제네릭멧돼지", "제네릭멧돼지", "연금술사\\연금술사", "제네릭멧돼지", ' ' },
    { 231, "켈베로스도둑", "켈베로스도둑", "도둑\\도둑", "도둑", ' ' },
    { 232, "켈베로스쉐도우체이서", "켈베로스쉐도우체이서", "로그\\로그", "켈베로스쉐도우체이서", ' ' },
    { 233, "노비스포링", "노비스포링", nullptr, nullptr, ' ' },
    { 234, "페코검사", "페코페코_기사", "검사\\검사", "검사", ' ' },
    { 235, "여우마법사", "여우마법사", "마법사\\마법사", "마법사", ' ' },
    { 236, "타조궁수", "타조궁수", "궁수\\궁수", "궁수", ' ' },
    { 237, "복사알파카", "복사알파카", "성직자\\성직자", "성직자", ' ' },
    { 238, "상인멧돼지", "상인멧돼지", "상인\\상인", "상인", ' ' },
    { 239, "켈베로스도둑", "켈베로스도둑", "도둑\\도둑", "도둑", ' ' },
    { 240, "슈퍼노비스", nullptr, nullptr, "슈퍼노비스", ' ' },
    { 241, "슈퍼노비스", nullptr, nullptr, "슈퍼노비스", ' ' },
    { 242, "슈퍼노비스포링", "슈퍼노비스포링", nullptr, "슈퍼노비스", ' ' },
    { 243, "슈퍼노비스포링", "슈퍼노비스포링", nullptr, "슈퍼노비스", ' ' },
    { 244, "프리스트알파카", "프리스트알파카", "프리스트\\프리스트", "프리스트", ' ' },
    { 245, "여우위저드", "여우위저드", "위저드\\위저드", "위저드", ' ' },
    { 246, "제철공멧돼지", "제철공멧돼지", "제철공\\제철공", "제철공", ' ' },
    { 247, "미케닉멧돼지", "마도기어", "제철공\\제철공", "미케닉멧돼지", ' ' },
    { 248, "타조레인져", "타조레인져", "헌터\\헌터", "타조레인져", ' ' },
    { 249, "사자기사", "사자기사", "기사\\기사", "기사", ' ' },
    { 250, "사자로드나이트", "사자로드나이트", "기사\\기사", "기사", ' ' },
    { 251, "사자로얄가드", "사자로얄가드", "크루세이더\\크루세이더", "사자로얄가드", ' ' },
    { 252, "사자룬나이트", "사자룬나이트", "기사\\기사", "사자룬나이트", ' ' },
    { 253, "사자크루세이더", "사자크루세이더", "크루세이더\\크루세이더", "크루", ' ' },
    { 254, "사자팔라딘", "사자팔라딘", "크루세이더\\크루세이더", "팔라딘", ' ' },
    { 255, "미케닉멧돼지", "마도기어", "제철공\\제철공", "미케닉멧돼지", ' ' },
    { 256, "타조레인져", "타조레인져", "헌터\\헌터", "타조레인져", ' ' },
    { 257, "사자기사", "사자기사", "기사\\기사", "기사", ' ' },
    { 258, "사자로얄가드", "사자로얄가드", "크루세이더\\크루세이더", "사자로얄가드", ' ' },
    { 259, "사자룬나이트", "사자룬나이트", "기사\\기사", "사자룬나이트", ' ' },
    { 260, "사자크루세이더", "사자크루세이더", "크루세이더\\크루세이더", "크루", ' ' },
    { 261, "kagerou", "닌자", "kagerou\\kagerou", "KAGEROU", 'w' },
    { 262, "oboro", "닌자", "oboro\\oboro", "OBORO", 'w' },
    { 263, "frog_kagerou", "frog_kagerou", "kagerou\\kagerou", "KAGEROU", ' ' },
    { 264, "frog_oboro", "frog_oboro", "oboro\\oboro", "OBORO", ' ' },
    { 265, "rebellion", "rebellion", "rebellion\\rebellion", "리벨리온", ' ' },
    { 266, "bird_rebellion", "bird_rebellion", nullptr, "리벨리온", ' ' },
    { 268, "summoner", "summoner", "summoner\\summoner", "묘족", ' ' },
    { 269, "cart_summoner", "cart_summoner", "summoner\\cart_summoner", "고양이카트", ' ' },
    { 270, "summoner", "summoner", "summoner\\summoner", "묘족", ' ' },
    { 271, "cart_summoner", "cart_summoner", "summoner\\cart_summoner", "고양이카트", ' ' },
    { 272, "닌자", "닌자", "닌자\\닌자", "닌자", 'w' },
    { 273, "kagerou", "닌자", "kagerou\\kagerou", "KAGEROU", 'w' },
    { 274, "oboro", "닌자", "oboro\\oboro", "OBORO", 'w' },
    { 275, "태권소년", "태권소년", "태권소년\\태권소년", "태권소년", 'w' },
    { 276, "권성", "태권소년", "태권소년\\태권소년", "권성", 'm' },
    { 277, "소울링커", "위저드", "위저드\\위저드", "소울링커", ' ' },
    { 278, "건너", "건너", "건너\\건너", "건너", 'w' },
    { 279, "rebellion", "rebellion", "rebellion\\rebellion", "리벨리온", 'w' },
    { 280, "두꺼비닌자", "두꺼비닌자", "닌자\\닌자", "닌자", ' ' },
    { 281, "frog_kagerou", "frog_kagerou", "kagerou\\kagerou", "KAGEROU", ' ' },
    { 282, "frog_oboro", "frog_oboro", "oboro\\oboro", "OBORO", ' ' },
    { 283, "태권소년포링", "태권소년포링", "태권소년\\태권소년", "태권소년", ' ' },
    { 284, "권성포링", "권성포링", "태권소년\\태권소년", "권성", ' ' },
    { 285, "두꺼비소울링커", "두꺼비소울링커", "위저드\\위저드", "태권소년", ' ' },
    { 286, "페코건너", "페코건너", "건너\\건너", "건너", ' ' },
    { 287, "bird_rebellion", "bird_rebellion", "rebellion\\rebellion", "리벨리온", ' ' },
    { 288, "권성융합", "태권소년", "태권소년\\태권소년", "권성", 'm' },
    { 289, "성제", "태권소년", "태권소년\\태권소년", "성제", 'm' },
    { 290, "소울리퍼", "위저드", "위저드\\위저드", "소울리퍼", ' ' },
    { 291, "성제", "태권소년", "태권소년\\태권소년", "성제", 'm' },
    { 292, "소울리퍼", "위저드", "위저드\\위저드", "소울리퍼", ' ' },
    { 293, "성제융합", "태권소년", "태권소년\\태권소년", "성제", ' ' },
    { 294, "성제융합", "태권소년", "태권소년\\태권소년", "성제", ' ' },
    { 295, "해태성제", "태권소년", "태권소년\\태권소년", "해태성제", ' ' },
    { 296, "해태소울리퍼", "태권소년", "위저드\\위저드", "해태소울리퍼", ' ' },
    { 297, "해태성제", "태권소년", "태권소년\\태권소년", "해태성제", ' ' },
    { 298, "해태소울리퍼", "태권소년", "위저드\\위저드", "해태소울리퍼", ' ' },
    { 302, "드래곤나이트", "기사", "기사\\기사", "드래곤나이트", 'm' },
    { 312, "인퀴지터", "몽크", "몽크\\몽크", "인퀴지터", 'm' },
};

// Outside the Korean service these job indexes take the palette of their base job; null
// goes back to the default.
constexpr std::pair<int, const char*> kServicePalettes[] = {
    { 14, "기사" },
    { 15, "프리스트" },
    { 16, "위저드" },
    { 17, "어세신" },
    { 18, "제철공" },
    { 19, "헌터" },
    { 20, "헌터" },
    { 21, "페코페코_기사" },
    { 24, nullptr },
    { 25, nullptr },
    { 58, "기사" },
    { 59, "프리스트" },
    { 60, "위저드" },
    { 61, "제철공" },
    { 62, "헌터" },
    { 63, "어세신" },
    { 64, "페코페코_기사" },
    { 65, "기사" },
    { 66, "프리스트" },
    { 67, "위저드" },
    { 68, "기사" },
    { 69, "제철공" },
    { 70, "헌터" },
    { 71, "헌터" },
    { 72, "페코페코_기사" },
    { 87, "기사" },
    { 88, "프리스트" },
    { 89, "위저드" },
    { 90, "어세신" },
    { 91, "제철공" },
    { 92, "헌터" },
    { 93, "헌터" },
    { 94, "페코페코_기사" },
    { 97, "태권소년" },
    { 98, "태권소년" },
    { 99, "태권소년" },
};

// The job here is the full id, used as a subscript into m_jobNames, so it must lie in the range 0
// to kJobIdCount - 1.
struct SJobName {
    int job;
    const char* name;
};

// Several ids may share one name, as 4008 and 4014 do, so a name can't be turned back into one id.
// The entries from 6017 to 6046 hold two parts joined by a backslash, and the first part is one of
// the texts in m_sexFolderNames.
constexpr SJobName kBuiltInJobNames[] = {
    { 0, "Novice" },
    { 1, "Swordsman" },
    { 2, "Magician" },
    { 3, "Archer" },
    { 4, "Acolyte" },
    { 5, "Merchant" },
    { 6, "Thief" },
    { 7, "Knight" },
    { 8, "Priest" },
    { 9, "Wizard" },
    { 10, "Blacksmith" },
    { 11, "Hunter" },
    { 12, "Assassin" },
    { 13, "Knight" },
    { 14, "Crusader" },
    { 15, "Monk" },
    { 16, "Sage" },
    { 17, "Rogue" },
    { 18, "Alchemist" },
    { 19, "Bard" },
    { 20, "Dancer" },
    { 21, "Crusader" },
    { 23, "Super Novice" },
    { 24, "Gunslinger" },
    { 25, "Ninja" },
    { 4001, "Novice High" },
    { 4002, "Swordsman High" },
    { 4003, "Magician High" },
    { 4004, "Archer High" },
    { 4005, "Acolyte High" },
    { 4006, "Merchant High" },
    { 4007, "Thief High" },
    { 4008, "Lord Knight" },
    { 4009, "High Priest" },
    { 4010, "High Wizard" },
    { 4011, "Whitesmith" },
    { 4012, "Sniper" },
    { 4013, "Assassin Cross" },
    { 4014, "Lord Knight" },
    { 4015, "Paladin" },
    { 4016, "Champion" },
    { 4017, "Professor" },
    { 4018, "Stalker" },
    { 4019, "Creator" },
    { 4020, "Clown" },
    { 4021, "Gypsy" },
    { 4022, "Paladin" },
    { 4023, "Baby" },
    { 4024, "Baby Swordsman" },
    { 4025, "Baby Magician" },
    { 4026, "Baby Archer" },
    { 4027, "Baby Acolyte" },
    { 4028, "Baby Merchant" },
    { 4029, "Baby Thief" },
    { 4030, "Baby Knight" },
    { 4031, "Baby Priest" },
    { 4032, "Baby Wizard" },
    { 4033, "Baby Blacksmith" },
    { 4034, "Baby Hunter" },
    { 4035, "Baby Assassin" },
    { 4036, "Baby Knight" },
    { 4037, "Baby Crusader" },
    { 4038, "Baby Monk" },
    { 4039, "Baby Sage" },
    { 4040, "Baby Rogue" },
    { 4041, "Baby Alchemist" },
    { 4042, "Baby Bard" },
    { 4043, "Baby Dancer" },
    { 4044, "Baby Crusader" },
    { 4045, "Super Baby" },
    { 4046, "TaeKwon Boy" },
    { 4047, "Star Gladiator" },
    { 4048, "Star Gladiator" },
    { 4049, "Soul Linker" },
    { 4050, "Munak" },
    { 4051, "Death Knight" },
    { 4052, "Dark Collector" },
    { 4054, "Rune Knight" },
    { 4055, "Warlock" },
    { 4056, "Ranger" },
    { 4057, "Arch Bishop" },
    { 4058, "Mechanic" },
    { 4059, "Glt. Cross" },
    { 4060, "Rune Knight" },
    { 4061, "Warlock" },
    { 4062, "Ranger" },
    { 4063, "Arch Bishop" },
    { 4064, "Mechanic" },
    { 4065, "Glt. Cross" },
    { 4066, "Royal Guard" },
    { 4067, "Sorcerer" },
    { 4068, "Minstrel" },
    { 4069, "Wanderer" },
    { 4070, "Sura" },
    { 4071, "Genetic" },
    { 4072, "Shadow Chaser" },
    { 4073, "Royal Guard" },
    { 4074, "Sorcerer" },
    { 4075, "Minstrel" },
    { 4076, "Wanderer" },
    { 4077, "Sura" },
    { 4078, "Genetic" },
    { 4079, "Shadow Chaser" },
    { 4080, "Rune Knight" },
    { 4081, "Rune Knight" },
    { 4082, "Royal Guard" },
    { 4083, "Royal Guard" },
    { 4084, "Ranger" },
    { 4085, "Ranger" },
    { 4086, "Mechanic" },
    { 4087, "Mechanic" },
    { 4088, "Rune Knight" },
    { 4089, "Rune Knight" },
    { 4090, "Rune Knight" },
    { 4091, "Rune Knight" },
    { 4092, "Rune Knight" },
    { 4093, "Rune Knight" },
    { 4094, "Rune Knight" },
    { 4095, "Rune Knight" },
    { 4096, "Baby Rune" },
    { 4097, "Baby Warlock" },
    { 4098, "Baby Ranger" },
    { 4099, "Baby Bishop" },
    { 4100, "Baby Mechanic" },
    { 4101, "Baby Cross" },
    { 4102, "Baby Guard" },
    { 4103, "Baby Sorcerer" },
    { 4104, "Baby Minstrel" },
    { 4105, "Baby Wanderer" },
    { 4106, "Baby Sura" },
    { 4107, "Baby Genetic" },
    { 4108, "Baby Chaser" },
    { 4109, "Baby Rune" },
    { 4110, "Baby Guard" },
    { 4111, "Baby Ranger" },
    { 4112, "Baby Mechanic" },
    { 4190, "Super Novice" },
    { 4191, "Super Baby" },
    { 4211, "Kagerou" },
    { 4212, "Oboro" },
    { 4215, "Rebellion" },
    { 4218, "Summoner" },
    { 4220, "Baby Summoner" },
    { 4222, "Baby Ninja" },
    { 4223, "Baby Kagerou" },
    { 4224, "Baby Oboro" },
    { 4225, "Baby TaeKwon" },
    { 4226, "Baby Star Gladiator" },
    { 4227, "Baby Soul Linker" },
    { 4228, "Baby Gunslinger" },
    { 4229, "Baby Rebellion" },
    { 4238, "Baby Star Gladiator" },
    { 4239, "Star Emperor" },
    { 4240, "Soul Reaper" },
    { 4241, "Baby Star Emperor" },
    { 4242, "Baby Soul Reaper" },
    { 4252, "Dragon Knight" },
    { 4262, "Inquisitor" },
    { 6001, "LIF" },
    { 6002, "AMISTR" },
    { 6003, "FILIR" },
    { 6004, "VANILMIRTH" },
    { 6005, "LIF2" },
    { 6006, "AMISTR2" },
    { 6007, "FILIR2" },
    { 6008, "VANILMIRTH2" },
    { 6009, "LIF_H" },
    { 6010, "AMISTR_H" },
    { 6011, "FILIR_H" },
    { 6012, "VANILMIRTH_H" },
    { 6013, "LIF_H2" },
    { 6014, "AMISTR_H2" },
    { 6015, "FILIR_H2" },
    { 6016, "VANILMIRTH_H2" },
    { 6017, "여\\활용병" },
    { 6018, "여\\활용병" },
    { 6019, "여\\활용병" },
    { 6020, "여\\활용병" },
    { 6021, "여\\활용병" },
    { 6022, "여\\활용병" },
    { 6023, "여\\활용병" },
    { 6024, "여\\활용병" },
    { 6025, "여\\활용병" },
    { 6026, "여\\활용병" },
    { 6027, "남\\창용병" },
    { 6028, "남\\창용병" },
    { 6029, "남\\창용병" },
    { 6030, "남\\창용병" },
    { 6031, "남\\창용병" },
    { 6032, "남\\창용병" },
    { 6033, "남\\창용병" },
    { 6034, "남\\창용병" },
    { 6035, "남\\창용병" },
    { 6036, "남\\창용병" },
    { 6037, "남\\검용병" },
    { 6038, "남\\검용병" },
    { 6039, "남\\검용병" },
    { 6040, "남\\검용병" },
    { 6041, "남\\검용병" },
    { 6042, "남\\검용병" },
    { 6043, "남\\검용병" },
    { 6044, "남\\검용병" },
    { 6045, "남\\검용병" },
    { 6046, "남\\검용병" },
    { 6048, "MER_EIRA" },
    { 6049, "MER_BAYERI" },
    { 6050, "MER_SERA" },
    { 6051, "MER_DIETER" },
    { 6052, "MER_ELEANOR" },
};

// An override that applies to one service type only. A name wanted for two types needs two rows,
// as with "Mastersmith" for types 1 and 7.
struct SServiceJobName {
    int serviceType;
    int job;
    const char* name;
};

// These rows are laid over the built-in names, so only the differences are listed. Type 1 turns
// job 2 from "Magician" into "Mage", while type 2 changes nothing but job 4018. Job 4243 has no
// built-in name, so it keeps the default unless the type is 0.
constexpr SServiceJobName kServiceJobNames[] = {
    { 0, 4046, "태권소년" },
    { 0, 4047, "拳聖" },
    { 0, 4048, "拳聖" },
    { 0, 4049, "소울링커" },
    { 0, 4239, "성제" },
    { 0, 4243, "성제" },
    { 0, 4240, "소울리퍼" },
    { 1, 2, "Mage" },
    { 1, 4001, "High Novice" },
    { 1, 4002, "High Swordsman" },
    { 1, 4003, "High Mage" },
    { 1, 4004, "High Archer" },
    { 1, 4005, "High Acolyte" },
    { 1, 4006, "High Merchant" },
    { 1, 4007, "High Thief" },
    { 1, 4011, "Mastersmith" },
    { 1, 4017, "Scholar" },
    { 1, 4019, "Biochemist" },
    { 1, 4020, "Minstrel" },
    { 1, 4047, "Taekwon Master" },
    { 1, 4048, "Taekwon Master" },
    { 1, 4068, "Maestro" },
    { 1, 4075, "Maestro" },
    { 1, 4071, "Geneticist" },
    { 1, 4078, "Geneticist" },
    { 2, 4018, "Chaser" },
    { 6, 14, "Defender" },
    { 6, 21, "Defender" },
    { 6, 4037, "Baby Defender" },
    { 6, 4044, "Baby Defender" },
    { 6, 4, "Healer" },
    { 6, 8, "Shaman" },
    { 7, 4011, "Mastersmith" },
    { 7, 4017, "Scholar" },
    { 7, 4019, "Biochemist" },
    { 7, 4020, "Minstrel" },
    { 19, 4, "Healer" },
    { 19, 8, "Shaman" },
};

// The message-string texts of the job names asked with sex code 99.
constexpr std::pair<int, int> kAltJobNameMessages[] = {
    { 23, 1682 },
    { 4046, 3388 },
    { 4047, 1686 },
    { 4048, 1686 },
    { 4049, 1687 },
    { 4239, 3570 },
    { 4243, 3570 },
    { 4240, 3571 },
};

// The job ids whose names come from "ReqJobName", in ascending order.
constexpr std::pair<int, int> kLuaJobNameRanges[] = {
    { 45, 125 },
    { 400, 999 },
    { 1001, 3998 },
    { 10000, 19998 },
    { 20021, 31999 },
};

// The position is the hair style and the text is the number used for it: style 3 gives "7".
// Positions 1 to 12 hold each number from 1 to 12 once, and position 0 repeats "2".
constexpr const char* kHairNumbersMale[] = { "2", "2", "1", "7", "5", "4", "3", "6", "8", "9", "10", "12", "11" };
// Has the same layout as the male list but another order, so style 4 gives "1" here and "5" there.
// Keep both lists at 13 entries, since the plain numbers start right after them.
constexpr const char* kHairNumbersFemale[] = { "2", "2", "4", "7", "1", "5", "3", "6", "12", "10", "9", "11", "8" };
// Must equal the length of the two lists above. They fill slots 0 to 12; a larger start would
// leave a gap holding "2", and a smaller one would overwrite the last list entries.
constexpr int kFirstPlainHairNumber = 13;
// The last slot written with its own number. The tables need at least 32 slots for this, and slots
// past 31 keep "2".
constexpr int kLastPlainHairNumber = 31;

// Null means that the slot keeps what it already holds, which is how a row leaves a column at its
// default. The index is not checked, so the table must have its full size before the first call.
void Assign(std::vector<std::string>& table, int index, const char* text)
{
    if (text) {
        table[static_cast<std::size_t>(index)] = text;
    }
}

// Builds one table in three layers, each written over the one before: "2" everywhere, the listed
// numbers from slot 0, then plain numbers from 13 to 31. For the male list slot 12 becomes "11",
// slot 13 becomes "13" and a slot 32 would stay "2".
template <std::size_t N> void FillHairNumbers(std::array<std::string, N>& table, const auto& first)
{
    // Has to come first, since it overwrites every slot. It gives styles beyond the known numbers
    // a usable value instead of an empty string.
    table.fill("2");
    std::size_t i = 0;
    // The list is taken by reference and keeps its array type, so the loop knows its length. The
    // slot index is not checked against N, so the list must not be longer than the table.
    for (const char* number : first) {
        table[i++] = number;
    }
    for (int number = kFirstPlainHairNumber; number <= kLastPlainHairNumber; ++number) {
        table[static_cast<std::size_t>(number)] = std::to_string(number);
    }
}

} // namespace

// Turns a job id into the compact index that the sprite, palette and hit sound tables are built
// on. Names are different: m_jobNames is indexed by the id itself.
int CClientState::JobIndex(int job)
{
    // Ids up to the limit stay as they are and higher ones have the limit subtracted, so the id
    // just above it gives 1, the same index as job 1. Negative ids pass through unchanged and
    // nothing is capped, so a caller must check the result before using it as a subscript.
    return job > kLastPlainJobIndex ? job - kLastPlainJobIndex : job;
}

// Gives every job index the default sound first and then replaces the rows marked wooden or metal.
// It uses only the constant row table, so it doesn't depend on LoadJobNameTableKr having run.
void CClientState::LoadHitWaveNames()
{
    // Sets the size as well as the contents, which makes the unchecked subscripts below valid and
    // lets a repeated load start from the defaults again.
    m_hitWaveNames.assign(kJobIndexCount, kDefaultHitWave);
    for (const SJobSpriteRow& row : kJobSpriteRows) {
        if (row.hit == 'w') {
            m_hitWaveNames[static_cast<std::size_t>(row.index)] = kWoodenHitWave;
        } else if (row.hit == 'm') {
            m_hitWaveNames[static_cast<std::size_t>(row.index)] = kMetalHitWave;
        }
    }
}

// Fills the sprite, palette, hair, accessory, weapon and shield name tables in one pass. Each
// table gets its defaults before specific values are written, so the steps within a table must
// keep their order. The Lua bridge must be set up before this runs if the accessory and weapon
// names are to come from the scripts.
void CClientState::LoadJobNameTableKr()
{
    // All four tables are resized here, before the row loop, because Assign writes into existing
    // slots and never grows a table.
    m_jobSpriteNames.assign(kJobIndexCount, kDefaultSpriteName);
    m_jobSpriteNamesAlt.assign(kJobIndexCount, kDefaultSpriteName);
    m_jobWeaponFolderNames.assign(kJobIndexCount, kDefaultWeaponFolder);
    m_jobPaletteNames.assign(kJobIndexCount, kDefaultSpriteName);
    // Each column is handled on its own, so a row may mix own and default values. Row 174 sets
    // both sprite names but keeps the default weapon folder and palette.
    for (const SJobSpriteRow& row : kJobSpriteRows) {
        Assign(m_jobSpriteNames, row.index, row.body);
        Assign(m_jobSpriteNamesAlt, row.index, row.resource);
        Assign(m_jobWeaponFolderNames, row.index, row.weaponFolder);
        Assign(m_jobPaletteNames, row.index, row.palette);
    }
    // Must follow the row loop, which would otherwise write the row palettes back. For other
    // services index 14 changes from "크루" to "기사"; indexes without an entry, such as 104, keep the
    // palette of their row.
    if (ServiceType() != 0) {
        for (const auto& [index, palette] : kServicePalettes) {
            // Null has another meaning here than in the row table: it puts the default back
            // instead of leaving the slot alone. Index 24 therefore loses the "건너" its row has
            // just set.
            m_jobPaletteNames[static_cast<std::size_t>(index)] = palette ? palette : kDefaultSpriteName;
        }
    }

    // The order is the index: the female folder is 0 and the male folder is 1. Swapping them would
    // make each sex use the other's folder.
    m_sexFolderNames = { "여", "남" };
    FillHairNumbers(m_hairNumberMale, kHairNumbersMale);
    FillHairNumbers(m_hairNumberFemale, kHairNumbersFemale);
    // The loop goes over pointers, so it changes the member tables and not copies. Both must have
    // the same type for this list to compile.
    for (auto* table : { &m_hairNumberExtraMale, &m_hairNumberExtraFemale }) {
        (*table)[0] = "1";
        // Starts at 1 because slot 0 was set to "1" just above, so slots 0 and 1 hold the same
        // text. From there each slot holds its own number, without the reordering of the main hair
        // tables.
        for (std::size_t i = 1; i < table->size(); ++i) {
            (*table)[i] = std::to_string(i);
        }
    }

    // The default goes into every slot before Lua is asked, so a slot that a call doesn't write
    // still holds a name.
    m_accessoryNames.assign(kAccessoryCount, kDefaultAccessoryName);
    // Id 0 gets an empty name in place of the default. The loop below starts at 1, so this slot is
    // not asked from Lua and stays empty.
    m_accessoryNames[0].clear();
    // One call object serves the whole loop, with the function named once and only the id
    // changing. It receives a plain pointer, so the bridge remains owned by this class and must
    // outlive the object.
    CLuaBulkCall accessoryName(m_luaBridge.get(), "ReqAccName");
    for (int id = 1; id < kAccessoryCount; ++id) {
        // The format takes one integer in and one string out, and the result goes straight into
        // the slot through its address. The vector must therefore not be resized while the loop
        // runs.
        accessoryName.Call("d>s", id, &m_accessoryNames[static_cast<std::size_t>(id)]);
    }

    // Weapon names start empty, unlike the accessories, so a type that gets no answer has no name
    // and not a wrong one.
    m_weaponSpriteNames.assign(kWeaponTypeCount, std::string());
    CLuaBulkCall weaponName(m_luaBridge.get(), "ReqWeaponName");
    // Type 0 is asked too, where the accessory loop skips its first id.
    for (int type = 0; type < kWeaponTypeCount; ++type) {
        weaponName.Call("d>s", type, &m_weaponSpriteNames[static_cast<std::size_t>(type)]);
    }

    // The position is the shield view, and position 0 is empty for no shield. The other four cover
    // views 1 to 4, the same range HasShieldSprite can accept below 2001.
    m_shieldNames = { "", "_가드", "_버클러", "_쉴드", "_미러쉴드" };
}

// Builds the job names in layers: the default for all ids, the built-in names, the overrides of
// the current service type, then the names from Lua. It also fills the female and alternative name
// tables and resets the skill level tables, so running it again discards any levels stored there.
void CClientState::LoadJobNameTable()
{
    // Makes one slot for each job id, including the unused ones between the ranges. The count must
    // exceed 31999, the last id asked from Lua, because none of the writes below check their
    // subscript.
    m_jobNames.assign(kJobIdCount, kUnknownJobName);
    for (const SJobName& entry : kBuiltInJobNames) {
        m_jobNames[static_cast<std::size_t>(entry.job)] = entry.name;
    }
    // Replaces the whole map, dropping entries from an earlier load. Only jobs whose female name
    // differs need an entry, so most ids are absent here and a lookup must be ready for that.
    m_jobNamesFemale = { { 4050, "Munak" }, { 4046, "TaeKwon Girl" } };
    // Cleared first because the loop below only adds or replaces single entries and would leave
    // old ones behind.
    m_jobNamesAlt.clear();
    for (const auto& [job, message] : kAltJobNameMessages) {
        // The map is keyed by job id and the number is a message id. Jobs 4047 and 4048 share
        // message 1686, and so get the same text.
        m_jobNamesAlt[job] = GetMsgString(message);
    }

    const int serviceType = ServiceType();
    // Goes through the whole table without stopping, since a service type has several rows and
    // they need not be grouped. It must come after the built-in names, which would otherwise
    // overwrite the overrides.
    for (const SServiceJobName& entry : kServiceJobNames) {
        if (entry.serviceType == serviceType) {
            m_jobNames[static_cast<std::size_t>(entry.job)] = entry.name;
        }
    }
    // Has to follow the assignment of m_jobNamesFemale above, which would put "TaeKwon Girl" back.
    // Only this entry changes; the one for 4050 is the same for all services.
    if (serviceType == 0) {
        m_jobNamesFemale[4046] = "태권소녀";
    }

    // The ranges hold 25657 ids in total, which is why a single call object is reused for all of
    // them.
    CLuaBulkCall jobName(m_luaBridge.get(), "ReqJobName");
    // None of these ranges contains a built-in or service id, so Lua can't replace those names.
    // Ids between the ranges, such as 126 to 399, are never asked and keep the default.
    for (const auto& [first, last] : kLuaJobNameRanges) {
        for (int job = first; job <= last; ++job) {
            // The default is already in the slot, so an id for which nothing is written still has
            // a name. As with the accessories, the address points into the vector, which must keep
            // its size during the loop.
            jobName.Call("d>s", job, &m_jobNames[static_cast<std::size_t>(job)]);
        }
    }

    // Sets the table's size and zeroes it in one step. The valid subscripts are 0 to 19.
    m_skillUseLevels10000.assign(20, 0);
    // By far the largest of the four tables, with subscripts 0 to 5252. A skill number beyond that
    // must not be used here directly.
    m_skillUseLevels.assign(5253, 0);
    // Valid subscripts are 0 to 242, so a number from a higher range has to be reduced to that
    // before it is used.
    m_skillUseLevels8200.assign(243, 0);
    // Valid subscripts are 0 to 44. The four sizes are separate literals, so code that indexes
    // these tables must be changed together with them.
    m_skillUseLevels8000.assign(45, 0);
}
