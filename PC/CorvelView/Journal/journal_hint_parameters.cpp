/*
 * Translates the layout path of a journal hint page into the parameter name that belongs to that
 * page. The pairs sit in one constant table, and the lookup walks it from the top, comparing whole
 * paths, until one matches. Nothing is computed from the path, so a page that has no row has no
 * parameter, even when its file name follows the usual pattern. The table is never changed after
 * the program starts, so lookups share no mutable state and may come in any order.
 */
#include "CorvelView/Journal/journal_hint_parameters.h"

#include <cstring>

namespace {

// One page and its parameter. The usual rule is "hint_" plus the file name without folder and
// extension: "GUI/Journal/hints/EP2/oil.gui" gives "hint_oil". The folder leaves no trace in the
// name, so two pages with the same file name in different folders would get the same parameter;
// the EP3 oil page stays apart because its own file name starts with "ep3_", giving
// "hint_ep3_oil". When adding a row, raise kCount with it: too many rows do not compile, while too
// few leave rows of null pointers at the end, which the string comparison in Find must not meet.
struct Row {
    // The full path as the hint carries it, folders and extension included. It must be spelled
    // exactly as the caller passes it, with the same letter case and forward slashes, and must not
    // be null. Each path appears in one row only.
    const char* guiPath;
    // Written out in full instead of being derived from the path, because the rule has exceptions:
    // applied to "hint_ep3_cookbook.gui" it would give "hint_hint_ep3_cookbook", and
    // "ep3_take_hand_print" carries no "hint_" at all.
    const char* parameter;
};

// Two pages break the naming rule: the cookbook page already starts with
// "hint_", and the hand print page has no prefix at all.
const Row kRows[TJournalHintParameters::kCount] = {
    {"GUI/Journal/hints/vhm.gui", "hint_vhm"},
    {"GUI/Journal/hints/dead_vampire.gui", "hint_dead_vampire"},
    {"GUI/Journal/hints/fusebox_and_5.gui", "hint_fusebox_and_5"},
    {"GUI/Journal/hints/restore_5.gui", "hint_restore_5"},
    {"GUI/Journal/hints/using_5.gui", "hint_using_5"},
    {"GUI/Journal/hints/to_cgf.gui", "hint_to_cgf"},
    {"GUI/Journal/hints/cg_poster.gui", "hint_cg_poster"},
    {"GUI/Journal/hints/newspaper_machine.gui", "hint_newspaper_machine"},
    {"GUI/Journal/hints/use_newspaper_machine.gui", "hint_use_newspaper_machine"},
    {"GUI/Journal/hints/cinnamon.gui", "hint_cinnamon"},
    {"GUI/Journal/hints/bone.gui", "hint_bone"},
    {"GUI/Journal/hints/sly.gui", "hint_sly"},
    {"GUI/Journal/hints/message_board.gui", "hint_message_board"},
    {"GUI/Journal/hints/environs.gui", "hint_environs"},
    {"GUI/Journal/hints/finding_sly.gui", "hint_finding_sly"},
    {"GUI/Journal/hints/finding_sly2.gui", "hint_finding_sly2"},
    {"GUI/Journal/hints/finding_rk.gui", "hint_finding_rk"},
    {"GUI/Journal/hints/finding_mossy.gui", "hint_finding_mossy"},
    {"GUI/Journal/hints/exploring_mossy.gui", "hint_exploring_mossy"},
    {"GUI/Journal/hints/scarabs.gui", "hint_scarabs"},
    {"GUI/Journal/hints/using_ring.gui", "hint_using_ring"},
    {"GUI/Journal/hints/mossy_note.gui", "hint_mossy_note"},
    {"GUI/Journal/hints/dormant_drive.gui", "hint_dormant_drive"},
    {"GUI/Journal/hints/secret_entrance.gui", "hint_secret_entrance"},
    {"GUI/Journal/hints/barrel.gui", "hint_barrel"},
    {"GUI/Journal/hints/dumpster.gui", "hint_dumpster"},
    {"GUI/Journal/hints/dkt_code.gui", "hint_dkt_code"},
    {"GUI/Journal/hints/dkt_button.gui", "hint_dkt_button"},
    {"GUI/Journal/hints/bk_annoy_sly.gui", "hint_bk_annoy_sly"},
    {"GUI/Journal/hints/skeleton_puzzle.gui", "hint_skeleton_puzzle"},
    {"GUI/Journal/hints/EP2/backstage_area.gui", "hint_backstage_area"},
    {"GUI/Journal/hints/EP2/finding_office.gui", "hint_finding_office"},
    {"GUI/Journal/hints/EP2/desktop_secretary.gui", "hint_desktop_secretary"},
    {"GUI/Journal/hints/EP2/workshop.gui", "hint_workshop"},
    {"GUI/Journal/hints/EP2/music_box_pz.gui", "hint_music_box_pz"},
    {"GUI/Journal/hints/EP2/winding_key.gui", "hint_winding_key"},
    {"GUI/Journal/hints/EP2/setting_figurines_1.gui", "hint_setting_figurines_1"},
    {"GUI/Journal/hints/EP2/setting_figurines_2.gui", "hint_setting_figurines_2"},
    {"GUI/Journal/hints/EP2/orrin_msg.gui", "hint_orrin_msg"},
    {"GUI/Journal/hints/EP2/thimblewick.gui", "hint_thimblewick"},
    {"GUI/Journal/hints/EP2/flower_cogs_1.gui", "hint_flower_cogs_1"},
    {"GUI/Journal/hints/EP2/flower_cogs_2.gui", "hint_flower_cogs_2"},
    {"GUI/Journal/hints/EP2/flower_cogs_3.gui", "hint_flower_cogs_3"},
    {"GUI/Journal/hints/EP2/flower_cogs_4.gui", "hint_flower_cogs_4"},
    {"GUI/Journal/hints/EP2/flower_cogs_5.gui", "hint_flower_cogs_5"},
    {"GUI/Journal/hints/EP2/flower_cogs_6.gui", "hint_flower_cogs_6"},
    {"GUI/Journal/hints/EP2/using_cogs.gui", "hint_using_cogs"},
    {"GUI/Journal/hints/EP2/using_heart_fluid.gui", "hint_using_heart_fluid"},
    {"GUI/Journal/hints/EP2/empty_valve.gui", "hint_empty_valve"},
    {"GUI/Journal/hints/EP2/recipe.gui", "hint_recipe"},
    {"GUI/Journal/hints/EP2/glass_vial.gui", "hint_glass_vial"},
    {"GUI/Journal/hints/EP2/salt.gui", "hint_salt"},
    {"GUI/Journal/hints/EP2/blood.gui", "hint_blood"},
    {"GUI/Journal/hints/EP2/oil.gui", "hint_oil"},
    {"GUI/Journal/hints/EP2/embalming_fluid.gui", "hint_embalming_fluid"},
    {"GUI/Journal/hints/EP2/building_recipe.gui", "hint_building_recipe"},
    {"GUI/Journal/hints/EP2/recipe_result.gui", "hint_recipe_result"},
    {"GUI/Journal/hints/EP2/gettin_sun_potion.gui", "hint_gettin_sun_potion"},
    {"GUI/Journal/hints/EP2/finding_potion.gui", "hint_finding_potion"},
    {"GUI/Journal/hints/EP2/fixing_rope.gui", "hint_fixing_rope"},
    {"GUI/Journal/hints/EP2/spring.gui", "hint_spring"},
    {"GUI/Journal/hints/EP2/doll.gui", "hint_doll"},
    {"GUI/Journal/hints/EP3/ep3_finding_newspaper.gui", "hint_ep3_finding_newspaper"},
    {"GUI/Journal/hints/EP3/ep3_visiting_hog_hollow.gui", "hint_ep3_visiting_hog_hollow"},
    {"GUI/Journal/hints/EP3/ep3_finding_the_rusty_key.gui", "hint_ep3_finding_the_rusty_key"},
    {"GUI/Journal/hints/EP3/ep3_getting_into_the_barn.gui", "hint_ep3_getting_into_the_barn"},
    {"GUI/Journal/hints/EP3/ep3_de_rusting_the_key.gui", "hint_ep3_de_rusting_the_key"},
    {"GUI/Journal/hints/EP3/ep3_finding_the_room.gui", "hint_ep3_finding_the_room"},
    {"GUI/Journal/hints/EP3/ep3_use_handprint.gui", "hint_ep3_use_handprint"},
    {"GUI/Journal/hints/EP3/ep3_find_handprint_2.gui", "hint_ep3_find_handprint_2"},
    {"GUI/Journal/hints/EP3/ep3_take_hand_print.gui", "ep3_take_hand_print"},
    {"GUI/Journal/hints/EP3/ep3_making_the_pigs_sing.gui", "hint_ep3_making_the_pigs_sing"},
    {"GUI/Journal/hints/EP3/ep3_talking_to_pudge_the_pig.gui", "hint_ep3_talking_to_pudge_the_pig"},
    {"GUI/Journal/hints/EP3/ep3_s_il_vous_plait.gui", "hint_ep3_s_il_vous_plait"},
    {"GUI/Journal/hints/EP3/ep3_talk_to_marlo.gui", "hint_ep3_talk_to_marlo"},
    {"GUI/Journal/hints/EP3/hint_ep3_cookbook.gui", "hint_ep3_cookbook"},
    {"GUI/Journal/hints/EP3/ep3_the_cookbook_sort_puzzle.gui", "hint_ep3_the_cookbook_sort_puzzle"},
    {"GUI/Journal/hints/EP3/ep3_marlo.gui", "hint_ep3_marlo"},
    {"GUI/Journal/hints/EP3/ep3_marlo_2.gui", "hint_ep3_marlo_2"},
    {"GUI/Journal/hints/EP3/ep3_rotting_the_potatoes.gui", "hint_ep3_rotting_the_potatoes"},
    {"GUI/Journal/hints/EP3/ep3_oil.gui", "hint_ep3_oil"},
    {"GUI/Journal/hints/EP3/ep3_blood.gui", "hint_ep3_blood"},
    {"GUI/Journal/hints/EP3/ep3_potatoes.gui", "hint_ep3_potatoes"},
    {"GUI/Journal/hints/EP3/ep3_parsley.gui", "hint_ep3_parsley"},
    {"GUI/Journal/hints/EP3/ep3_blackened_carrots.gui", "hint_ep3_blackened_carrots"},
    {"GUI/Journal/hints/EP3/ep3_eye_of_sorrel.gui", "hint_ep3_eye_of_sorrel"},
    {"GUI/Journal/hints/EP3/ep3_gluttons_room.gui", "hint_ep3_gluttons_room"},
    {"GUI/Journal/hints/EP3/ep3_cooking_oxtail_and_pigs_feet_stew.gui", "hint_ep3_cooking_oxtail_and_pigs_feet_stew"},
    {"GUI/Journal/hints/EP3/ep3_giving_the_stew_to_the_glutton.gui", "hint_ep3_giving_the_stew_to_the_glutton"},
    {"GUI/Journal/hints/EP3/ep3_ending_the_chapter.gui", "hint_ep3_ending_the_chapter"},
    {"GUI/Journal/hints/EP4/ep4_finding_file.gui", "hint_ep4_finding_file"},
    {"GUI/Journal/hints/EP4/ep4_fax.gui", "hint_ep4_fax"},
    {"GUI/Journal/hints/EP4/ep4_jasper.gui", "hint_ep4_jasper"},
    {"GUI/Journal/hints/EP4/ep4_tavern.gui", "hint_ep4_tavern"},
    {"GUI/Journal/hints/EP4/ep4_tatts.gui", "hint_ep4_tatts"},
    {"GUI/Journal/hints/EP4/ep4_tattoo_too_early.gui", "hint_ep4_tattoo_too_early"},
    {"GUI/Journal/hints/EP4/ep4_tattoo_rose.gui", "hint_ep4_tattoo_rose"},
    {"GUI/Journal/hints/EP4/ep4_pipes.gui", "hint_ep4_pipes"},
    {"GUI/Journal/hints/EP4/ep4_pipes2.gui", "hint_ep4_pipes2"},
    {"GUI/Journal/hints/EP4/ep4_pippa_away.gui", "hint_ep4_pippa_away"},
    {"GUI/Journal/hints/EP4/ep4_pippa_pretzel.gui", "hint_ep4_pippa_pretzel"},
    {"GUI/Journal/hints/EP4/ep4_pretzel.gui", "hint_ep4_pretzel"},
    {"GUI/Journal/hints/EP4/ep4_cracker.gui", "hint_ep4_cracker"},
    {"GUI/Journal/hints/EP4/ep4_peanut.gui", "hint_ep4_peanut"},
    {"GUI/Journal/hints/EP4/ep4_scarf.gui", "hint_ep4_scarf"},
    {"GUI/Journal/hints/EP4/ep4_hallam.gui", "hint_ep4_hallam"},
    {"GUI/Journal/hints/EP4/ep4_flag.gui", "hint_ep4_flag"},
    {"GUI/Journal/hints/EP4/ep4_hat.gui", "hint_ep4_hat"},
    {"GUI/Journal/hints/EP4/ep4_ship_approach.gui", "hint_ep4_ship_approach"},
    {"GUI/Journal/hints/EP4/ep4_found_esmee.gui", "hint_ep4_found_esmee"},
    {"GUI/Journal/hints/EP4/ep4_dressing.gui", "hint_ep4_dressing"},
    {"GUI/Journal/hints/EP4/ep4_getting_tattoo.gui", "hint_ep4_getting_tattoo"},
    {"GUI/Journal/hints/EP4/ep4_dressed_up.gui", "hint_ep4_dressed_up"},
    {"GUI/Journal/hints/EP4/ep4_esmee_left.gui", "hint_ep4_esmee_left"},
    {"GUI/Journal/hints/EP4/ep4_rat_eye_shadow.gui", "hint_ep4_rat_eye_shadow"},
    {"GUI/Journal/hints/EP4/ep4_rat_cotton_balls.gui", "hint_ep4_rat_cotton_balls"},
    {"GUI/Journal/hints/EP4/ep4_rat_mint_jelly.gui", "hint_ep4_rat_mint_jelly"},
    {"GUI/Journal/hints/EP4/ep4_rat_tattoo.gui", "hint_ep4_rat_tattoo"},
    {"GUI/Journal/hints/EP4/ep4_defeat.gui", "hint_ep4_defeat"},
};

}  // namespace

namespace TJournalHintParameters {

// Returns the parameter of the page at guiPath, or null when there is none, so the caller must
// test the result before using it as text. The result points at a string literal in the table: it
// stays valid for the whole run, is independent of the caller's path buffer, and must not be
// freed. For example, "GUI/Journal/hints/dead_vampire.gui" fails against the first row, matches
// the second and returns "hint_dead_vampire".
const char* Find(const char* guiPath)
{
    // strcmp has undefined behaviour on a null pointer, so a missing path has to leave before the
    // loop. The caller gets the same answer as for an unknown page.
    if (!guiPath)
        return nullptr;
    // A plain scan in table order. Since no path occurs twice, the order of the rows affects only
    // how many comparisons are made, not the result, and rows may be regrouped freely. strcmp
    // compares the characters, not the pointers, so a path built at run time matches as well as a
    // literal. The match is exact: "GUI/Journal/hints/ep2/oil.gui" does not find the "EP2" row.
    for (const Row& row : kRows)
        if (std::strcmp(row.guiPath, guiPath) == 0)
            return row.parameter;
    // Reached after every row has failed. An empty path, which is how TJournalHint marks a free
    // slot, also ends here, because no row has an empty path.
    return nullptr;
}

}  // namespace TJournalHintParameters
