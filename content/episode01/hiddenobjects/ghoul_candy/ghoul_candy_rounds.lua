-- The test HOB's rounds: each event is written to the log through
-- ShowLogWarning, so a test reads which round saw what.
---round0
function onEnter() ShowLogWarning('ghoul_candy round0 onEnter') end
function onComplete() ShowLogWarning('ghoul_candy round0 onComplete') end
function onExit() ShowLogWarning('ghoul_candy round0 onExit') end
---round1
function onEnter() ShowLogWarning('ghoul_candy round1 onEnter') end
function onComplete() ShowLogWarning('ghoul_candy round1 onComplete') end
function onExit() ShowLogWarning('ghoul_candy round1 onExit') end
