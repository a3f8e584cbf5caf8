-- The level editor's scripts: its panels, the tool panel each number key
-- shows, and the buttons of its main panel.

-- The tool panels "editor_2" to "editor_13", shown one at a time.
local FIRST_TOOL, LAST_TOOL = 2, 13

local function ShowToolPanel(index)
	local ui = GetUIMan()
	for i = FIRST_TOOL, LAST_TOOL do
		local panel = ui:GetPanel("editor_" .. i)
		if panel then panel:SetIsVisible(i == index) end
	end
	local shown = ui:GetPanel("editor_" .. index)
	local title = shown and shown:GetWidgetByName("title")
	local main = ui:GetPanel("editor")
	local entry = main and main:GetWidgetByName("CurrentEntry")
	if entry and title then entry:SetText(title:GetText()) end
end

local function EditorWidget(panel, name, getter)
	local shown = GetUIMan():GetPanel(panel)
	return shown and shown[getter](shown, name)
end

local function ShowSaveStatus(text)
	local status = EditorWidget("editor", "SaveStatus", "GetWidgetByName")
	if status then status:SetText(text) end
end

-- A held button repeats the press, so that a drag paints every cell it
-- crosses and a press the board could not take yet is taken as soon as it
-- can. The box on the grid panel switches it off; the choice holds for the
-- boards loaded after.
EditorRepeats = EditorRepeats ~= false

-- The box shows whether a held button repeats now: the playing state stops
-- the repeat in barrier mode, so that one press sets one point. It runs
-- this when it does.
function EditorRepeatChanged()
	local box = EditorWidget("editor_12", "repeat", "GetCheckBoxByName")
	if box then box:SetChecked(GetGame():GetAutoTrigger()) end
end

-- The designer's choice in force again.
local function ApplyRepeat()
	GetGame():SetAutoTrigger(EditorRepeats)
	EditorRepeatChanged()
end

-- The board runs this when a tool is chosen and when barrier mode starts
-- or ends, so that a repeat stopped for a barrier comes back.
EditorToolChanged = ApplyRepeat

-- The mode the board is in, which the mode list shows: a board starts in
-- the normal edit mode.
local EDIT_START_MODE = "edit_normal"
local modeInForce = EDIT_START_MODE

local function ShowMode(mode)
	modeInForce = mode
	local list = EditorWidget("editor", "ModeDrop", "GetDropDownByName")
	if list then list:SetCurrentOptionFromText(mode) end
end

-- A level of more than the editor's 60 x 60 cells is not opened there: the
-- board that stands in for it is empty. Neither it nor a board that read
-- its level in part (a file that does not load, or holds more than a board
-- keeps) is ever saved over that file, only under another name.
local TOO_LARGE = "Too big: NOT opened!"
local NOT_READ = "NOT read: new name!"
local READ_IN_PART = "Part read: new name!"

local function OpenedStatus()
	local game = GetGame()
	if game:IsLevelSizeRefused() then return TOO_LARGE end
	if not game:IsLevelReadInPart() then return "" end
	return game:IsLevelUnread() and NOT_READ or READ_IN_PART
end

-- The playing state was entered with the editor's board. The main panel
-- goes in front of the tool panels below it, so that its open mode list
-- lies over them whole.
function EditorStart()
	LOG("editor: started")
	ShowSaveStatus(OpenedStatus())
	ShowMode(EDIT_START_MODE)
	ShowToolPanel(FIRST_TOOL)
	local main = GetUIMan():GetPanel("editor")
	if main then GetUIMan():PushPanelToFront(main) end
	ApplyRepeat()
end

-- Keys 1 to 12 show the tool panels in their order.
for key = 1, LAST_TOOL - FIRST_TOOL + 1 do
	_G["EditorKey" .. key] = function() ShowToolPanel(key + 1) end
end

-- A switch to play writes the layout first: when it cannot, the board
-- stays in its mode, the list shows that mode again and the main panel says
-- so until a switch goes through, as it does for a failed save.
local PLAY_NOT_SAVED = "NOT saved for play!"

function EditorModeChosen()
	local list = EditorWidget("editor", "ModeDrop", "GetDropDownByName")
	if not list then return end
	local chosen = list:GetOriginalSelectedText()
	if GetGame():SetEditorCurrentMode(chosen) then
		local status = EditorWidget("editor", "SaveStatus", "GetWidgetByName")
		if status and status:GetText() == PLAY_NOT_SAVED then ShowSaveStatus("") end
		ShowMode(chosen)
	else
		ShowSaveStatus(PLAY_NOT_SAVED)
		ShowMode(modeInForce)
	end
end

function EditorColourChecked(colour)
	local box = EditorWidget("editor_3", "check_" .. colour, "GetCheckBoxByName")
	if box then GetGame():SetEditorColor(colour, box:IsChecked()) end
end

function EditorSnapChecked()
	local box = EditorWidget("editor_12", "snap", "GetCheckBoxByName")
	if box then GetGame():SetupGrid(box:IsChecked(), 1) end
end

function EditorRepeatChecked()
	local box = EditorWidget("editor_12", "repeat", "GetCheckBoxByName")
	if not box then return end
	EditorRepeats = box:IsChecked()
	ApplyRepeat()
end

-- A save that fails (a full disk, a folder that cannot be written, the
-- file the board read in part) leaves the file as it was; the main panel
-- says so until the next save or board.
function EditorSave()
	local file = GetScript():GetSaveFile("")
	if file == "" then return end
	local game = GetGame()
	if game:SaveWell(file) then
		ShowSaveStatus("")
	elseif game:IsReadInPartAt(file) then
		ShowSaveStatus(OpenedStatus())
	else
		ShowSaveStatus("Level NOT saved!")
	end
end

-- A level loaded into a new editor board; the state is entered again so
-- that the new board sets up its panels.
function EditorLoad()
	local file = GetScript():GetOpenFile("Load a level")
	if file == "" then return end
	GetGame():LoadEditor(file)
	JumpState("game")
end

-- A new level starts with these colours switched on and every other colour
-- off: the shipped rooms' colours, and purple, which with blue, green, red
-- and yellow every level that the level data does not list plays.
EditorColours = { "blue", "green", "red", "yellow", "purple", "violet", "orange" }
-- The colours that have a switch, in their order.
local SWITCHED_COLOURS = {
	"blue", "green", "red", "yellow", "purple", "black", "turqoise", "orange", "pink", "violet", "cyan", "white",
	"generic1", "generic2", "generic3", "generic4", "generic5", "generic6",
	"generic7", "generic8", "generic9", "generic10", "generic11", "generic12",
}

-- An empty board of the editor, from the title's Editor or the editor's New.
function EditorNew()
	local game = GetGame()
	local used = {}
	for _, colour in ipairs(EditorColours) do used[colour] = true end
	for _, colour in ipairs(SWITCHED_COLOURS) do game:SetEditorColor(colour, used[colour] == true) end
	game:StartEditor()
	JumpState("game")
end

function EditorBack()
	GetGame():ShutdownLevel()
	JumpState("title")
end
