-- What the tutorial popups do: each state is a tutorial type and hears
-- "onTutorialStarted" when it comes up and "onTutorialFinished" when the
-- player closes it, each with one empty text.
---defaultState
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---journal
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---trophy
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---social_card_1
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---social_card_2
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---rat_construction
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---five_dollar
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---barking_dog
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---v_smell_2
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---v_smell_2_cg
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---v_strike_1
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---v_strike_2
function onTutorialStarted(value) end
function onTutorialFinished(value) end
---welcome
function onTutorialStarted(value) end
function onTutorialFinished(value) end
