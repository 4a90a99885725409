import { useState } from 'react';
import { useAuthStore } from '../community/authStore';
import { generateItem, type RuneRequest } from './runeItems';
import { Button, ButtonColor } from '../components/Button';
import { Spinner } from '../components/Spinner';
import { CoinIcon } from '../components/icons/frameIcons';
import { canChoose, isComplete, pointsLeft, toggleChoice, type Choices } from './builderRules';
import { ItemPicture, RunePicture } from './ItemPicture';
import { codeOf, COLUMNS, RUNE_BUDGET, RUNE_PARTS, type Column, type RuneCode } from './runeParts';
import './RuneBuilder.css';

const STEPS = ['Introduction', 'Builder', 'Confirmation', 'Success'] as const;
const [INTRODUCTION, BUILDER, CONFIRMATION, SUCCESS] = [0, 1, 2, 3];

const COLUMN_TITLES: Record<Column, string> = { type: 'Type', color: 'Color', passive: 'Passive', active: 'Active' };

// The example of the introduction: a jewel, red, an armadillo and lungs make item 3141.
const EXAMPLE_ROWS = ['types/object_jewel.png', 'regen/bg_red.png', 'armadillo.png', 'lungs.png'];
const EXAMPLE_CODE = 3141;

const RANDOM_REQUEST: RuneRequest = { type: 1, color: 1, passive: 1, active: 1, isRandom: true };

function Stepper({ step }: { step: number }) {
  const last = STEPS.length - 1;
  return (
    <ol className="rune-stepper">
      {STEPS.map((label, index) => {
        const done = index < step || step === last;
        const state = done ? 'done' : index === step ? 'current' : 'ahead';
        return (
          <li key={label} className={`rune-stepper__step rune-stepper__step--${state}`}>
            <span className="rune-stepper__circle">{done ? '✔' : index + 1}</span>
            <span className="rune-stepper__label">{label}</span>
          </li>
        );
      })}
    </ol>
  );
}

function Introduction({ busy, onCreate, onRandomize }: { busy: boolean; onCreate(): void; onRandomize(): void }) {
  return (
    <div className="rune-builder__introduction">
      <p className="rune-builder__lead">Here you can create powerful items to be used on the battlefield</p>
      <div className="rune-builder__example" aria-hidden="true">
        {EXAMPLE_ROWS.map((path, index) => (
          <span key={path} className="rune-builder__example-part">
            {index > 0 && <span className="rune-builder__operator">+</span>}
            <RunePicture path={path} size={48} />
          </span>
        ))}
        <span className="rune-builder__operator">=</span>
        <ItemPicture code={EXAMPLE_CODE} size={80} />
      </div>
      <p className="rune-builder__hint">
        Spend <CoinIcon /> 100 gold to construct the perfect item, or test your luck to reveal random affixes for{' '}
        <CoinIcon /> 50 gold
      </p>
      <div className="rune-builder__buttons">
        <Button colour={ButtonColor.YELLOW} compact onClick={onCreate}>
          CREATE NEW ITEM
        </Button>
        <Button colour={ButtonColor.GRAY} compact disabled={busy} onClick={onRandomize}>
          {busy && <Spinner size={14} />}
          RANDOMIZE AN ITEM
        </Button>
      </div>
    </div>
  );
}

interface PartColumnProps {
  column: Column;
  choices: Choices;
  onToggle(number: number): void;
}

function PartColumn({ column, choices, onToggle }: PartColumnProps) {
  return (
    <section className="rune-column" aria-label={COLUMN_TITLES[column]}>
      <h3 className="rune-column__title">{COLUMN_TITLES[column]}</h3>
      {RUNE_PARTS[column].map((part) => {
        const chosen = choices[column] === part.number;
        return (
          <button
            key={part.number}
            type="button"
            className={chosen ? 'rune-row rune-row--chosen' : 'rune-row'}
            aria-pressed={chosen}
            disabled={!canChoose(choices, column, part.number)}
            onClick={() => onToggle(part.number)}
          >
            <RunePicture path={part.rowPicture} size={32} className="rune-row__picture" />
            <span className="rune-row__text">
              <span className="rune-row__name">{part.name}</span>
              <span className="rune-row__stat">+ {part.stat}</span>
            </span>
            <span className="rune-row__cost">✦ {part.cost}</span>
          </button>
        );
      })}
    </section>
  );
}

function PartChooser({ choices, onChange }: { choices: Choices; onChange(choices: Choices): void }) {
  return (
    <>
      <p className="rune-builder__points">
        <span className="rune-builder__star">✦</span> Points left: {pointsLeft(choices)} / {RUNE_BUDGET}
      </p>
      <div className="rune-builder__columns">
        {COLUMNS.map((column) => (
          <PartColumn
            key={column}
            column={column}
            choices={choices}
            onToggle={(number) => onChange(toggleChoice(choices, column, number))}
          />
        ))}
      </div>
    </>
  );
}

// Builds an item from four chosen parts within the budget, or a random one; the service charges the gold.
export function RuneBuilder({ onItemCreated }: { onItemCreated(): void }) {
  const [step, setStep] = useState(INTRODUCTION);
  const [choices, setChoices] = useState<Choices>({});
  const [busy, setBusy] = useState(false);
  const [created, setCreated] = useState<RuneCode | null>(null);

  async function generate(request: RuneRequest) {
    const token = useAuthStore.getState().authToken;
    if (!token) return;
    setBusy(true);
    try {
      const item = await generateItem(token, request);
      setCreated(codeOf(item));
      setStep(SUCCESS);
      onItemCreated();
    } catch {
      // The step stays; the player can try again.
    } finally {
      setBusy(false);
    }
  }

  function startAgain() {
    setChoices({});
    setStep(INTRODUCTION);
  }

  return (
    <div className="rune-builder">
      <Stepper step={step} />
      {step === INTRODUCTION && (
        <Introduction
          busy={busy}
          onCreate={() => setStep(BUILDER)}
          onRandomize={() => void generate(RANDOM_REQUEST)}
        />
      )}
      {step === BUILDER && (
        <>
          <PartChooser choices={choices} onChange={setChoices} />
          <div className="rune-builder__buttons">
            <Button colour={ButtonColor.GRAY} onClick={startAgain}>
              PREVIOUS
            </Button>
            <Button colour={ButtonColor.YELLOW} disabled={!isComplete(choices)} onClick={() => setStep(CONFIRMATION)}>
              NEXT
            </Button>
          </div>
        </>
      )}
      {step === CONFIRMATION && isComplete(choices) && (
        <div className="rune-builder__result">
          <p className="rune-builder__lead">Are you sure you want to create this rune?</p>
          <ItemPicture code={codeOf(choices)} size={160} />
          <div className="rune-builder__buttons">
            <Button colour={ButtonColor.GRAY} onClick={() => setStep(BUILDER)}>
              PREVIOUS
            </Button>
            <Button
              colour={ButtonColor.YELLOW}
              disabled={busy}
              onClick={() => void generate({ ...choices, isRandom: false })}
            >
              {busy && <Spinner size={14} />}
              CREATE
            </Button>
          </div>
        </div>
      )}
      {step === SUCCESS && created !== null && (
        <div className="rune-builder__result">
          <p className="rune-builder__lead">
            Your rune has been successfully created! You can access it in your rune vault now and equip it.
          </p>
          <ItemPicture code={created} size={160} />
          <div className="rune-builder__buttons">
            <Button colour={ButtonColor.YELLOW} onClick={startAgain}>
              CREATE A NEW RUNE
            </Button>
          </div>
        </div>
      )}
    </div>
  );
}
