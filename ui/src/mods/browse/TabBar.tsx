// A row of tabs, one of them selected.
export function TabBar<Tab extends string>({
  tabs,
  active,
  onSelect,
  className,
}: {
  tabs: readonly (readonly [Tab, string])[];
  active: Tab;
  onSelect: (tab: Tab) => void;
  className: string;
}) {
  return (
    <div className={className} role="tablist">
      {tabs.map(([tab, label]) => (
        <button key={tab} type="button" role="tab" className={`${className}__tab`} aria-selected={active === tab} onClick={() => onSelect(tab)}>
          {label}
        </button>
      ))}
    </div>
  );
}
