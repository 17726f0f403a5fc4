-- The attic's rounds: each event is written to the log through
-- ShowLogWarning, so the game's log shows which round saw what.
---round0
function onEnter() ShowLogWarning('attic round0 onEnter') end
function onComplete() ShowLogWarning('attic round0 onComplete') end
function onExit() ShowLogWarning('attic round0 onExit') end
---round1
function onEnter() ShowLogWarning('attic round1 onEnter') end
function onComplete() ShowLogWarning('attic round1 onComplete') end
function onExit() ShowLogWarning('attic round1 onExit') end
