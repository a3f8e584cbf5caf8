-- The map of the temples, the picture puzzle and the credits: their entry
-- points, and the ways to the map from the title and after a room.

-- The title's Play: the map; a new player first names the profile that
-- keeps the progress (and gets the hints).
function OpenMap()
	-- The name in the title's box counts, entered or not: the first start
	-- asks for the name with it filled in.
	if GetRMS():GetProfileC() == 0 then
		if AskProfile(TitleName()) then return end
	else
		TitleNameEntered()
	end
	GoState("map", 0.3)
end

-- Each time the map is entered: the first visit shows where to begin.
function OnEnterMap()
	local map = GetUIMan():GetPanel("map")
	local temple = map and map:GetWidgetByName("temple_1")
	if temple then TriggerHintWidget("FIRST_TEMPLE", temple) end
	ShowMapRooms()
	AskAfterRoom()
end

-- Run as the map and the puzzle are left: their result panels and the
-- closing word go with them.
function OnExitGeneric()
	for _, name in ipairs({ "puzzle_summary", "puzzle_lost", "ending" }) do
		local panel = GetUIMan():GetPanel(name)
		if panel then panel:SetIsVisible(false) end
	end
end

-- A temple's button: its next room to clear.
function PlayTemple(number)
	PlayTempleRoom(number)
end

-- The puzzle, on one of its pictures in turn.
PuzzlePictures = { "img/puzzle_pyramids.jpg", "img/puzzle_scarab.jpg" }
PuzzleCount = PuzzleCount or 0

function OpenPuzzle()
	PuzzleCount = PuzzleCount % #PuzzlePictures + 1
	SetMiniGameImage(PuzzlePictures[PuzzleCount])
	GoState("minigame", 0.3)
end

function OnEnterMinigame()
	LOG("puzzle: dealt")
end

-- Shows one of the puzzle's result panels in front.
local function ShowResult(file)
	local panel = GetUIMan():AddPanel(file)
	if panel then
		panel:SetIsVisible(true)
		GetUIMan():PushPanelToFront(panel)
	end
	return panel
end

-- The picture is whole; the game fills in the time once this has run.
function WonPuzzle(grade)
	local panel = ShowResult("ui/puzzle_summary.ui")
	if panel then ShowStars(panel, "Grade_Star_", grade) end
end

-- (sic) The name the game calls when the sand has run out.
function LoosePuzzle()
	ShowResult("ui/puzzle_lost.ui")
end

-- The same picture dealt anew.
function RetryPuzzle()
	OnExitGeneric()
	GoState("minigame", 0.3)
end

function OnEnterCredits()
	LOG("credits: rolling")
end
