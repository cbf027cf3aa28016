/*
 * Holds the alias and advice texts for the few systems that have them and exposes them through two
 * tables indexed by system, plus two lookups that bounds-check the index. Each system's array is a
 * flat list read by position, so an item's text is found by multiplying its index by the slots per
 * item. The static_asserts fix every array's length, so a text added or dropped without its
 * partners breaks the build rather than shifting every later slot. Systems without an array have a
 * null entry, and readers must test for it before indexing.
 */
#include "app/catalogue/ItemTexts.h"

// The descriptions are generated into ItemDescriptions.cpp from the tables in
// app/catalogue/texts; the short texts live here.

namespace {

// Only item 0 of system 0 has an alias; the empty texts keep the other items' positions.
constexpr const char* Aliases00[] = {
    "N", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
};
// Fixes the length at 15 entries, one per item, since readers index by item number without a
// stored length.
static_assert(sizeof Aliases00 / sizeof Aliases00[0] == 15);

// Every item of system 14 has a non-empty alias, its element symbol.
constexpr const char* Aliases14[] = {
    "Ca", "Fe", "Zn", "Se", "P", "K", "Mg", "Cu", "Co", "Mn",
    "I", "Ni", "F", "Mo", "V", "Sn", "Si", "Sr", "B",
};
static_assert(sizeof Aliases14 / sizeof Aliases14[0] == 19);

// Only item 6 of system 22 carries an alias.
constexpr const char* Aliases22[] = {
    "", "", "", "", "", "", "アスコルビン酸", "", "", "",
};
static_assert(sizeof Aliases22 / sizeof Aliases22[0] == 10);

// Per item: heading with the standard band, above the band, below it.
constexpr const char* Advice03[] = {
    "I. 血清グロブリン: A/G &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (126~159)",
    "1. >159, 血清グロブリンより上の場合<br/>&nbsp;&nbsp;体内の免疫過多、硬変、肝炎、肝氣鬱滞、心気症からくる痛み、肝胆湿熱",
    "2. <126, 血清グロブリンより下の場合<br/>&nbsp;&nbsp;中程度の肝臓並びに胆嚢関する違和感、肝気虚",

    "II. 総ビリルビン量: TBIL &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.232~0.686)",
    "1. >0.686, 総ビリルビン量より上の場合<br/>&nbsp;&nbsp;肝細胞の障害、胆道の閉塞、赤血球の壊れすぎによる黄疸、胆汁の流れの停滞、肝胆湿熱、右の脇腹の重苦しさ",
    "2. <0.232, 総ビリルビン量より下の場合<br/>&nbsp;&nbsp;造血の働きの低下、貧血の傾向、気血両虚、疲れやすさ",

    "III. アルカリホスファターゼ: ALP &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.082~0.342)",
    "1. >0.342, より上の場合<br/>&nbsp;&nbsp;胆汁うっ滞、胆道の閉塞や炎症、胆石、肝臓の障害、骨の代謝の亢進、脾胃湿熱",
    "2. <0.082, より下の場合<br/>&nbsp;&nbsp;栄養不良、亜鉛やマグネシウムの不足、甲状腺の働きの低下、骨の形成の衰え",

    "IV. 血清総胆汁酸: TBA &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.317~0.695)",
    "1. >0.695, より上の場合<br/>&nbsp;&nbsp;肝細胞の障害、急性または慢性の肝炎、胆汁の排出障害、脂肪肝、肝気鬱結、食後の腹部の張り",
    "2. <0.317, より下の場合<br/>&nbsp;&nbsp;胆汁の生成不足、脂肪の消化吸収の低下、腸の吸収機能の低下、脾気虚",

    "V. ビリルビン: DBIL &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.218~0.549)",
    "1. >0.549, より上は陽性<br/>&nbsp;&nbsp;胆管の閉塞、胆石、胆嚢炎、肝内の胆汁うっ滞、肝炎による黄疸、尿の色の濃さ",
    "2. <0.218, より下は陰性<br/>&nbsp;&nbsp;胆汁の排出は概ね順調、胆道に目立った滞りなし",
};

// Item 0 has two general texts on the hormone in place of above and below.
constexpr const char* Advice04[] = {
    "I. インシュリン: &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: 2.845~4.017",
    "1. インシュリンの働き<br/> 膵臓のベータ細胞から分泌され、血液中のブドウ糖を筋肉や肝臓、脂肪の細胞に取り込ませて血糖値を下げる。余ったブドウ糖をグリコーゲンや脂肪として蓄える働きも担う",
    "2. 分泌の不足と効きの低下<br/> 分泌が足りない、または肥満や運動不足で効きが悪くなると血糖値が下がりにくくなり、糖尿病とその合併症、疲れやすさ、のどの渇き、体重の変化を招く",

    "II. 膵臓ポリペプチド (PP): &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: 3.210~6.854",
    "1. >6.854, より上の場合<br/> 膵臓の炎症や腫瘍、消化液の分泌の調整の乱れ、慢性の下痢、食欲の低下、脾胃虚弱",
    "2. <3.210, より下の場合<br/> 膵臓の外分泌機能の低下、消化不良、食後の膨満感、肥満の傾向、食欲の調整の乱れ",

    "III. グルカゴン: &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: 2.412~2.974",
    "1. >2.974, より上の場合<br/> 高血糖、糖尿病の悪化、ストレスによる血糖の上昇、膵臓のアルファ細胞の過剰な働き、体重の減少",
    "2. <2.412, より下の場合<br/> 空腹時の低血糖、ふらつき、冷や汗、肝臓からの糖の放出不足、膵臓の働きの低下",
};

// Same three-slot layout as Advice03: item 2's heading sits at slot 6, its above-band text at 7
// and its below-band text at 8.
constexpr const char* Advice06[] = {
    "I. 肺活量: VC   健康基準: (3348~3529)",
    "1. >3529, より上の場合<br/>&nbsp;&nbsp;呼吸機能は良好、心肺の予備力が大きい、運動の習慣による呼吸筋の鍛錬",
    "2. <3348, より下の場合<br/>&nbsp;&nbsp;肺の広がりの制限、呼吸筋の衰え、肺線維症や胸膜の病気の可能性、肺気虚、動いたときの息切れ",

    "II. 全肺気量: TLC   健康基準: (4301~4782)",
    "1. >4782, 肺の過膨張<br/>&nbsp;&nbsp;肺気腫、慢性閉塞性肺疾患、長引く喘息による空気のとらわれ、胸郭の樽状の広がり",
    "2. <4301, 肺の拡張の制限<br/>&nbsp;&nbsp;肺線維症、胸郭の変形、肥満による横隔膜の挙上、胸水、神経や筋肉の病気による呼吸の弱まり",

    "III. 気道抵抗: RAM    健康基準: (1.374~1.709)",
    "1. >1.709, より上の場合<br/>&nbsp;&nbsp;気道の狭窄、気管支喘息、慢性気管支炎、痰の貯留、喫煙による気道の炎症、肺陰虚",
    "2. <1.374, より下の場合<br/>&nbsp;&nbsp;気道の緊張の低下、気管支の拡張、浅い呼吸",

    "IV. 動脈血酸素含有量: PaCO2   健康基準: (17.903~21.012)",
    "1. >21.012, より上の場合<br/>&nbsp;&nbsp;赤血球の増加、多血症の傾向、血液の粘り気の増加、高地での生活への適応",
    "2. <17.903, より下の場合<br/>&nbsp;&nbsp;貧血、肺でのガス交換の低下、心臓のポンプ機能の低下、組織の酸素不足、疲れやすさ、顔色の悪さ",
};

// Per item: heading, then the mild, moderate and severe finding.
constexpr const char* Advice07[] = {
    "I. 脳組織血液供給状態: 脳に対する血液供給状態を反映",
    "軽度の血液供給不足",
    "中程度の血液供給不足",
    "深刻な血液供給不足",

    "II. 脳動脈硬化症: 動脈血流抵抗並びに脳動脈硬化症の度合いを反映",
    "軽度の硬化",
    "中程度の硬化",
    "深刻な効果",

    "III. 脳神経機能: 計算能力、理解能力、認識能力、配置能力、指揮能力や痴ほう症など",
    "軽度の障害",
    "中程度の障害",
    "深刻な障害",

    "IV. 感情指標: 脳細胞に対する外傷の度合いを反映",
    "軽度",
    "中度",
    "深刻",

    "V. 記憶指標(ZS): 記憶能力を反映",
    "軽度の衰退",
    "中程度の衰退",
    "深刻な衰退",
};

// One text per item; system 8 has no ranges to grade against.
constexpr const char* Advice08[] = {
    "1. 腰椎ヘルニア: 身体の一方か付近の隆起へ向かう腰椎線維周期、または髄核隆起を示します。",
    "2. 肩筋肉の接着度: 肩関節を包む筋肉や腱のこわばりと癒着の度合いを示します。進むと腕が上がりにくくなり、肩の痛みやこりが続きます。",
    "3. 四肢循環限界: 手足の末端まで血液が行き渡る力の限界を示します。低下すると手足の冷えやしびれ、むくみが現れやすくなります。",
    "4. 靭帯年齢: 関節を支える靭帯の柔軟さと強さを年齢に置き換えて示します。靭帯が衰えると関節が不安定になり、捻挫やけがをしやすくなります。",
};

// Three items in the three-slot layout; the leading numbers in the texts are printed as written,
// while lookup goes by slot only.
constexpr const char* Advice11[] = {
    "1. インシュリン 分泌係数:   健康基準: 2.967~3.528",
    "1. >3.528, より上の場合<br/>&nbsp;高インシュリン血症、インシュリン抵抗性、肥満、膵臓のベータ細胞の過剰な働き、食後の低血糖の傾向",
    "2. <2.967, より下の場合<br/>&nbsp;インシュリン分泌の不足、糖尿病の傾向、膵臓のベータ細胞の疲弊、食後の高血糖、のどの渇き",

    "2. 血糖 係数: BG   健康基準: 2.163~7.321",
    "1. >7.321, より上の場合<br/>&nbsp;(1)食後、強い精神的な緊張、激しい運動の直後などによる一時的な上昇<br/>&nbsp;(2)病的なもの: 糖尿病、膵炎、甲状腺の働きの亢進、副腎の病気、肝臓の病気",
    "2. <2.163, より下の場合<br/>&nbsp;(1)生理学上の: 空腹<br/>&nbsp;(2)病的なもの: インシュリンの過剰、膵臓の腫瘍、肝臓からの糖の放出不足、副腎や脳下垂体の働きの低下、栄養不良",

    "3. 尿糖 係数: GLL   健康基準: 2.204~2.819",
    "1. >2.819, 尿糖陽性<br/>&nbsp;糖尿病、腎臓での糖の再吸収の低下、妊娠中の一時的な尿糖、甲状腺の働きの亢進",
    "2. <2.204, 尿糖陰性<br/>&nbsp;尿への糖の排出はみられず、腎臓の再吸収の働きは概ね正常",
};

// Each count is items times slots per item: 5 × 3 = 15 here, then 3 × 3 for system 4, 4 × 3 for 6,
// 5 × 4 = 20 for 7, 4 × 1 for 8 and 3 × 3 for 11.
static_assert(sizeof Advice03 / sizeof Advice03[0] == 15);
static_assert(sizeof Advice04 / sizeof Advice04[0] == 9);
static_assert(sizeof Advice06 / sizeof Advice06[0] == 12);
static_assert(sizeof Advice07 / sizeof Advice07[0] == 20);
static_assert(sizeof Advice08 / sizeof Advice08[0] == 4);
static_assert(sizeof Advice11 / sizeof Advice11[0] == 9);

} // namespace

// Non-null only at indices 0, 14 and 22. The position in this list is the system index, so an
// entry moved by one place would hand its texts to the neighbouring system.
const char* const* const ItemAliases[SystemCount] = {
    Aliases00, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, Aliases14,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, Aliases22, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Non-null at 3, 4, 6, 7, 8 and 11, each under its own system's index; which slot layout a reader
// applies is fixed by that index.
const char* const* const ItemAdvice[SystemCount] = {
    nullptr, nullptr, nullptr, Advice03, Advice04,
    nullptr, Advice06, Advice07, Advice08, nullptr,
    nullptr, Advice11, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

void GetSystemDescriptions(int t, const char* const*& descriptions)
{
    // t is checked before the table is read, so -1 or 40 gives null rather than a read past the
    // table.
    descriptions = t >= 0 && t < SystemCount ? ItemDescriptions[t] : nullptr;
}

void GetSystemAliases(int t, const char* const*& aliases)
{
    // An in-range t can still give null, e.g. t = 1, so callers test the result before indexing
    // it.
    aliases = t >= 0 && t < SystemCount ? ItemAliases[t] : nullptr;
}
