-- What the answers of the message boxes do.  Each state is a box type; a
-- button sends "onClose", "onSkip", "onApply" or "onPublish" with one empty
-- text, after the box is hidden and its result set (a box opened from here
-- needs ResetLastMessageBoxResult first, but not from "onPublish").
function ignore(value) end
---defaultState
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
-- The keeper's letter: its one button closes it with a word.
---test
function onApply(value) ResetLastMessageBoxResult() end
function onClose(value)
  ResetLastMessageBoxResult()
  ShowCorvelText('messagebox/test/closed')
end
function onSkip(value) end
function onPublish(value) end
---reward
function onClose(value) ResetLastMessageBoxResult() end
function onSkip(value) ResetLastMessageBoxResult() end
function onApply(value) ResetLastMessageBoxResult() end
function onPublish(value) end
---round
function onClose(value) ResetLastMessageBoxResult() end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
-- The close of a hidden-object round keeps its answer: the scene reads it
-- and goes back to the level.
---hob_round_done
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
---file_not_found
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
---save_failed
function onClose(value) ResetLastMessageBoxResult() end
function onSkip(value) ResetLastMessageBoxResult() end
function onApply(value) ResetLastMessageBoxResult() end
function onPublish(value) end
-- The guillotine board's rewards keep their answer: the board reads it,
-- records the trophy and is left.
---silver_death_head_ring
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
---ornamental_crystal_blue_eyeball
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
-- The barking dog's reward keeps its close: the puzzle hands it to its
-- script, which goes on to the next location.
---reward_barking_dog
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
-- The drag puzzles' rewards keep their answer: the puzzle reads the close.
---reward_skeleton_hieroglyph_puzzle
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
---reward_secret_message_puzzle
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
---reward_five_dollar_bill
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
---plague_rat
function onClose(value) ResetLastMessageBoxResult() end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
-- The first episode's final box keeps its close: the main menu reads it and
-- ends the game.
---final_game_message_ep1_all
function onClose(value) end
function onSkip(value) end
function onApply(value) end
function onPublish(value) end
